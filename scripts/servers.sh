# shellcheck shell=bash
# Sourced by the server scripts: picking a free loopback port for a server to listen on.

port_is_free() {
  ! (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null
}

# The ports below the kernel's range for outgoing connections: a port chosen there could be
# taken by any client's connection before the server binds it (or when it starts again later).
listen_port_range() {
  local low
  read -r low _ </proc/sys/net/ipv4/ip_local_port_range 2>/dev/null || low=32768
  [ "$low" -gt 12000 ] || low=32768
  echo "10000 $((low - 10000))"
}

# A free port not handed out before by this shell; says so and fails when none is found.
taken_ports=" "
free_port() {
  local p first count
  read -r first count < <(listen_port_range)
  for _ in $(seq 1 200); do
    p=$((first + RANDOM % count))
    if [[ $taken_ports != *" $p "* ]] && port_is_free "$p"; then
      taken_ports+="$p "
      echo "$p"
      return 0
    fi
  done
  echo "$(basename "$0"): no free port found" >&2
  return 1
}
