# shellcheck shell=bash
# Sourced by the server scripts: the one spelling of a server folder, a free loopback port for a
# server to listen on, and whether a server runs and stopping it.

# The folder absolute, without a trailing slash and through its symbolic links, whether or not
# it exists yet: the servers of a folder are known by the options file in their command line,
# so every spelling of the folder must come to the same text. A path with a blank or a line
# break is refused: the database's installer hands its options file on unquoted and then works
# elsewhere.
server_folder() {
  local folder
  # Read up to a mark: $(...) alone would drop a line break that ends the name.
  folder=$(realpath -m -- "$1" && echo .) || return 1
  folder=${folder%$'\n.'}
  if [[ $folder == *[[:space:]]* ]]; then
    echo "$(basename "$0"): \"$folder\" holds a blank or a line break, which the database's" \
      "installer does not handle: choose a folder whose path has none" >&2
    return 1
  fi
  if [ -e "$folder" ] && [ ! -d "$folder" ]; then
    echo "$(basename "$0"): $folder is a file, not a folder" >&2
    return 1
  fi
  echo "$folder"
}

port_is_free() {
  ! (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null
}

# The ports below the kernel's range for outgoing connections: a port chosen there could be
# taken by any client's connection before the server binds it (or when it starts again later).
# ZMB_PORT_RANGE ("FIRST COUNT") narrows the range for tests.
listen_port_range() {
  local low
  if [ -n "${ZMB_PORT_RANGE:-}" ]; then
    echo "$ZMB_PORT_RANGE"
    return
  fi
  read -r low _ </proc/sys/net/ipv4/ip_local_port_range 2>/dev/null || low=32768
  [ "$low" -gt 12000 ] || low=32768
  echo "10000 $((low - 10000))"
}

# Sets the variable named to a free port not handed out before by this shell; says so and fails
# when none is found. Not to be called through $(...): the subshell would forget the port. (Its
# locals have names no caller gives it.)
taken_ports=" "
free_port() {
  local candidate lowest count
  read -r lowest count < <(listen_port_range)
  for _ in $(seq 1 200); do
    candidate=$((lowest + RANDOM % count))
    if [[ $taken_ports != *" $candidate "* ]] && port_is_free "$candidate"; then
      taken_ports+="$candidate "
      printf -v "$1" '%s' "$candidate"
      return 0
    fi
  done
  echo "$(basename "$0"): no free port found" >&2
  return 1
}

# The options file the process was started with, absolute; empty for a zombie, whose command
# line is gone.
options_file_of() {
  local file
  file=$(tr '\0' '\n' 2>/dev/null <"/proc/$1/cmdline" | sed -n '/^--defaults-file=/{s///p;q}')
  [ -n "$file" ] || return 0
  [[ $file == /* ]] || file=/proc/$1/cwd/$file
  realpath -m -- "$file"
}

# Whether the process is a server started with the options file: after a crash its number may
# belong to another process, and an ended server stays a zombie until it is reaped (which some
# init processes do only seconds later).
is_server() {
  [ -n "$1" ] && [ "$(options_file_of "$1")" = "$2" ]
}

# Whether the pid file names a running server started with the options file.
server_running() {
  [ -f "$1" ] && is_server "$(cat "$1" 2>/dev/null)" "$2"
}

# Sends the signal and waits up to the tenths of a second given for the server to end. A server
# that has ended meanwhile (the signal then finds no process) counts as ended.
ended_after_signal() {
  local pid=$1 cnf=$2 signal=$3 tenths=$4
  kill "-$signal" "$pid" 2>/dev/null || true
  for _ in $(seq 1 "$tenths"); do
    is_server "$pid" "$cnf" || return 0
    sleep 0.1
  done
  return 1
}

# Stops the process if it is a server started with the options file, waiting until it has
# ended (the server removes its pid file before): it may take half a minute to write back what
# it holds; one that does not end by then is killed. Fails when it still runs after that.
stop_server_process() {
  is_server "$1" "$2" || return 0
  ended_after_signal "$1" "$2" TERM 300 || ended_after_signal "$1" "$2" KILL 50
}

# Stops the server of server_running's pid file and options file.
stop_server() {
  stop_server_process "$(cat "$1" 2>/dev/null)" "$2"
}

# The processes still running with one of the options files given (absolute, through their
# symbolic links), however their folder was spelled when they started, one "pid N:
# options-file" a line.
servers_started_with() {
  local cmdline pid file wanted
  while read -r cmdline; do
    pid=${cmdline#/proc/}
    pid=${pid%/cmdline}
    file=$(options_file_of "$pid")
    for wanted in "$@"; do
      if [ "$file" = "$wanted" ]; then echo "pid $pid: $file"; fi
    done
  done < <(grep -lzF -- --defaults-file= /proc/[0-9]*/cmdline 2>/dev/null)
}

# Says which servers of the options files given still run after a stop, and fails then.
none_left_running() {
  local left
  left=$(servers_started_with "$@")
  [ -n "$left" ] || return 0
  echo "$(basename "$0"): still running after the stop:" >&2
  echo "$left" >&2
  return 1
}
