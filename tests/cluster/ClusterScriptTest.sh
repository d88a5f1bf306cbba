#!/usr/bin/env bash
# What scripts/cluster start does with a cluster it finds: it keeps the data, ports and password
# across stop and start, also after every node was killed; it brings a lost node back with what
# was written meanwhile; it names a node that cannot start and leaves the others running; and it
# refuses a folder that holds something else without touching it.
#
#   tests/cluster/ClusterScriptTest.sh DIR
#
# DIR holds a cluster that scripts/cluster started (scripts/cluster test passes its throwaway
# one, after its other tests); it is left running. Runs as root, as the script does. One line per
# case, PASS or FAIL with the reason; the exit status is the number of failed cases.
# shellcheck disable=SC2317 # the cases are called by name, through run_case
set -uo pipefail

top=$(cd "$(dirname "$0")/../.." && pwd)
cluster=$top/scripts/cluster
dir=$(cd "${1:?usage: ClusterScriptTest.sh DIR}" && pwd)
database=zmb_cluster_script
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# Runs scripts/cluster start on DIR (or the folder given), its output in $work/out and $work/err.
start_cluster() {
  "$cluster" start "${1:-$dir}" >"$work/out" 2>"$work/err"
}

# The connection data as printed; the cases compare against what the first start printed.
connection_data() { cat "$work/out"; }

sql() {
  local port=$1
  shift
  MYSQL_PWD=$ZMB_DB_PASSWORD mariadb --no-defaults -h127.0.0.1 -P"$port" -u"$ZMB_DB_USER" \
    -N -B -e "$*"
}

node_port() {
  local ports
  read -r -a ports <<<"$ZMB_CLUSTER_PORTS"
  echo "${ports[$(($1 - 1))]}"
}

kill_node() {
  local pid
  pid=$(cat "$dir/node$1/mariadbd.pid")
  kill -9 "$pid"
  while kill -0 "$pid" 2>/dev/null; do sleep 0.1; done
}

write_row() { sql "$(node_port "$1")" "INSERT INTO $database.probe VALUES ($2)"; }

fail() {
  echo "    $*"
  return 1
}

expect_started() {
  start_cluster || fail "start failed: $(cat "$work/err")" || return 1
  [ "$(connection_data)" = "$initial" ] ||
    fail "the connection data changed: $(connection_data)" || return 1
  local n
  for n in "$@"; do
    grep -q "started node $n," "$work/err" || fail "node $n not named: $(cat "$work/err")" ||
      return 1
  done
}

# Every node answers as a member of a three-node cluster and holds exactly these rows.
expect_on_every_node() {
  local n size rows
  for n in 1 2 3; do
    size=$(sql "$(node_port "$n")" "SHOW STATUS LIKE 'wsrep_cluster_size'" | cut -f2)
    [ "$size" = 3 ] || fail "node $n: cluster size '$size'" || return 1
    rows=$(sql "$(node_port "$n")" "SELECT GROUP_CONCAT(i ORDER BY i) FROM $database.probe")
    [ "$rows" = "$1" ] || fail "node $n holds rows '$rows', not '$1'" || return 1
  done
}

# A folder with a file of someone else's, and one with node folders but no credentials (what a
# first start that failed leaves): refused, and every file still there as it was.
case_something_else_is_refused() {
  local folder=$work/refused kind before
  for kind in "a file" "node folders without credentials"; do
    rm -rf "$folder"
    mkdir -p "$folder"
    echo kept >"$folder/notes.txt"
    [ "$kind" = "a file" ] || cp -r "$dir/node1" "$folder/node1"
    before=$(cd "$folder" && find . -type f -exec md5sum {} + | sort)
    if start_cluster "$folder"; then
      fail "$kind: start succeeded"
      return 1
    fi
    grep -q "holds something other than a cluster" "$work/err" ||
      fail "$kind: no message: $(cat "$work/err")" || return 1
    [ "$(cd "$folder" && find . -type f -exec md5sum {} + | sort)" = "$before" ] ||
      fail "$kind: the folder was changed" || return 1
  done
}

case_lost_node_rejoins() {
  kill_node 3
  write_row 1 2 || fail "could not write through node 1" || return 1
  expect_started 3 || return 1
  if grep -q "started node [12]," "$work/err"; then
    fail "named running nodes: $(cat "$work/err")"
    return 1
  fi
  expect_on_every_node 1,2
}

case_node_that_cannot_start_is_named() {
  local size
  kill_node 3
  chmod 000 "$dir/node3/data"
  start_cluster
  local status=$?
  chmod 0750 "$dir/node3/data"
  [ "$status" -ne 0 ] || fail "start succeeded" || return 1
  grep -qF "$dir/node3/error.log" "$work/err" ||
    fail "error log not named: $(cat "$work/err")" || return 1
  size=$(sql "$(node_port 1)" "SHOW STATUS LIKE 'wsrep_cluster_size'" | cut -f2)
  [ "$size" = 2 ] || fail "node 1: cluster size '$size'" || return 1
  expect_started 3 && expect_on_every_node 1,2
}

case_stop_and_start_keep_everything() {
  write_row 2 3 || fail "could not write through node 2" || return 1
  "$cluster" stop "$dir" || fail "stop failed" || return 1
  expect_started 1 2 3 && expect_on_every_node 1,2,3
}

case_start_after_every_node_was_killed() {
  write_row 3 4 || fail "could not write through node 3" || return 1
  kill_node 1
  kill_node 2
  kill_node 3
  expect_started 1 2 3 && expect_on_every_node 1,2,3,4
}

run_case() {
  local began=$SECONDS
  if "$1"; then
    echo "PASS $1 ($((SECONDS - began)) s)"
  else
    echo "FAIL $1 ($((SECONDS - began)) s)"
    failures=$((failures + 1))
  fi
}

start_cluster || {
  echo "FAIL the cluster in $dir does not start: $(cat "$work/err")"
  exit 1
}
initial=$(connection_data)
eval "$initial"
sql "$ZMB_DB_PORT" "DROP DATABASE IF EXISTS $database; CREATE DATABASE $database;
  CREATE TABLE $database.probe (i INT PRIMARY KEY); INSERT INTO $database.probe VALUES (1)"

run_case case_something_else_is_refused
run_case case_lost_node_rejoins
run_case case_node_that_cannot_start_is_named
run_case case_stop_and_start_keep_everything
run_case case_start_after_every_node_was_killed

sql "$ZMB_DB_PORT" "DROP DATABASE $database" || true
echo "cluster script tests: $failures failed"
exit "$failures"
