# Compiles a version record into an executable: the fixed record with VERSION (a.b.c.d) as file
# and product version, one German (Windows-1252) translation, and the string table given as
# STRINGS key value key value ... The program reads it back through core::readVersionResource.
function(zmb_version_resource target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "VERSION" "STRINGS")
  string(REPLACE "." ";" parts "${arg_VERSION}")
  list(LENGTH parts count)
  if(NOT count EQUAL 4)
    message(FATAL_ERROR "zmb_version_resource(${target}): VERSION must have four parts")
  endif()
  list(GET parts 0 major)
  list(GET parts 1 minor)
  list(GET parts 2 release)
  list(GET parts 3 build)
  math(EXPR ZMB_VERSION_MS "(${major} << 16) | ${minor}" OUTPUT_FORMAT HEXADECIMAL)
  math(EXPR ZMB_VERSION_LS "(${release} << 16) | ${build}" OUTPUT_FORMAT HEXADECIMAL)

  set(ZMB_VERSION_STRINGS "")
  set(pairs ${arg_STRINGS})
  while(pairs)
    list(POP_FRONT pairs key value)
    foreach(text key value)
      string(REPLACE "\\" "\\\\" ${text} "${${text}}")
      string(REPLACE "\"" "\\\"" ${text} "${${text}}")
    endforeach()
    string(APPEND ZMB_VERSION_STRINGS
      "        {QStringLiteral(\"${key}\"), QStringLiteral(\"${value}\")},\n")
  endwhile()

  set(generated ${CMAKE_CURRENT_BINARY_DIR}/${target}_VersionResource.cpp)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/VersionResource.cpp.in ${generated} @ONLY)
  target_sources(${target} PRIVATE ${generated})
endfunction()
