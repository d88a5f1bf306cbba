# shellcheck shell=bash
# Sourced by the server scripts: a free loopback port for a server to listen on, and whether a
# server runs and stopping it.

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

# Whether the process is a server started with the options file: after a crash its number may
# belong to another process, and an ended server stays a zombie until it is reaped (which some
# init processes do only seconds later).
is_server() {
  [ -n "$1" ] && tr '\0' ' ' 2>/dev/null <"/proc/$1/cmdline" | grep -qF -- "--defaults-file=$2"
}

# Whether the pid file names a running server started with the options file.
server_running() {
  [ -f "$1" ] && is_server "$(cat "$1")" "$2"
}

# Stops the server of server_running's pid file and options file, waiting until it has ended
# (the server removes its pid file before): it may take half a minute to write back what it
# holds; one that does not end by then is killed.
stop_server() {
  local pid
  server_running "$1" "$2" || return 0
  pid=$(cat "$1")
  kill "$pid"
  for _ in $(seq 1 150); do
    is_server "$pid" "$2" || return 0
    sleep 0.2
  done
  kill -9 "$pid" 2>/dev/null || true
}
