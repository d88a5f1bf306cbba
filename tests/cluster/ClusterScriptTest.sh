#!/usr/bin/env bash
# What scripts/cluster start and stop do with a cluster: start keeps the data, ports and password
# across stop and start, also after every node was killed with one behind; it brings a lost node
# back with what was written meanwhile; it names a node that cannot start and leaves the others
# running; it gives a new cluster twelve distinct ports and waits for its joining nodes while
# their pid files are rewritten, and a new cluster's start that fails leaves no node running; it
# refuses a folder that holds something else, a file or a path with a blank or a final line
# break without touching them, and names a folder left by a first start that did not finish.
# Any spelling of the folder names the same cluster, also the one a cluster was made with; stop
# says which of the folder's servers it left running, and no other's. An ordinary account is
# told to run it as root.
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
# The scripts' own look at running servers and at free ports.
# shellcheck source=scripts/servers.sh
. "$top/scripts/servers.sh"
dir=$(server_folder "${1:?usage: ClusterScriptTest.sh DIR}") || exit 1
database=zmb_cluster_script
work=$(mktemp -d)
# The mysql account must reach the folders of the clusters made in there.
chmod 0755 "$work"

# No node outlives its folder, whatever a failed case left running in there.
remove_work() {
  local cnf
  while IFS= read -r -d '' cnf; do
    "$cluster" stop "${cnf%/node1/my.cnf}" >/dev/null 2>&1
  done < <(find "$work" -path '*/node1/my.cnf' -print0)
  rm -rf "$work"
}
trap remove_work EXIT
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

# Kills the nodes given at once, as a power cut would, and waits until none of them runs.
kill_nodes() {
  local n pids=()
  for n in "$@"; do pids[n]=$(cat "$dir/node$n/mariadbd.pid"); done
  for n in "$@"; do kill -9 "${pids[n]}"; done
  for n in "$@"; do
    while is_server "${pids[n]}" "$dir/node$n/my.cnf"; do sleep 0.1; done
  done
}

write_row() { sql "$(node_port "$1")" "INSERT INTO $database.probe VALUES ($2)"; }

fail() {
  echo "    $*"
  return 1
}

expect_started() {
  start_cluster || fail "start failed: $(cat "$work/err")" || return 1
  expect_kept_and_named "$@"
}

# What start printed is the first start's connection data, and it named the nodes given.
expect_kept_and_named() {
  [ "$(connection_data)" = "$initial" ] ||
    fail "the connection data changed: $(connection_data)" || return 1
  local n
  for n in "$@"; do
    grep -q "started node $n," "$work/err" || fail "node $n not named: $(cat "$work/err")" ||
      return 1
  done
}

cluster_size() { sql "$(node_port "$1")" "SHOW STATUS LIKE 'wsrep_cluster_size'" | cut -f2; }

# Waits until node n counts that many members: a killed node is dropped after a few seconds.
await_cluster_size() {
  for _ in $(seq 1 100); do
    [ "$(cluster_size "$1")" = "$2" ] && return 0
    sleep 0.2
  done
  fail "node $1: cluster size '$(cluster_size "$1")', not $2"
}

# Every node answers as a member of a three-node cluster and holds exactly these rows.
expect_on_every_node() {
  local n size rows
  for n in 1 2 3; do
    size=$(cluster_size "$n")
    [ "$size" = 3 ] || fail "node $n: cluster size '$size'" || return 1
    rows=$(sql "$(node_port "$n")" "SELECT GROUP_CONCAT(i ORDER BY i) FROM $database.probe")
    [ "$rows" = "$1" ] || fail "node $n holds rows '$rows', not '$1'" || return 1
  done
}

expect_none_running_in() {
  local left
  left=$(servers_started_with "$1"/node{1,2,3}/my.cnf)
  [ -z "$left" ] || fail "still running in $1: $left"
}

# The first of that many free ports in a row, inside the range given (lowest port and how many)
# or else the one the scripts choose from.
free_ports_in_a_row() {
  local lowest=${2:-} span=${3:-} first p
  [ -n "$lowest" ] || read -r lowest span < <(listen_port_range)
  for _ in $(seq 1 50); do
    first=$((lowest + RANDOM % (span - $1)))
    for p in $(seq "$first" $((first + $1 - 1))); do port_is_free "$p" || continue 2; done
    echo "$first"
    return 0
  done
  return 1
}

# The client, group, incremental and full transfer port of every node of the cluster in the
# folder, one a line.
node_ports() {
  sed -n -e 's/^port=//p' -e 's/^wsrep_node_address=127\.0\.0\.1://p' \
    -e 's/.*ist\.recv_addr=127\.0\.0\.1:\([0-9]*\).*/\1/p' \
    -e 's/^wsrep_sst_receive_address=127\.0\.0\.1://p' "$1"/node[123]/my.cnf
}

# A folder with a file of someone else's, and one with node folders of another cluster and no
# credentials: refused, and every file still there as it was. A file given as the folder is
# named as a file.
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
  echo kept >"$work/a-file"
  if start_cluster "$work/a-file"; then
    fail "a file: start succeeded"
    return 1
  fi
  grep -qF "$work/a-file is a file, not a folder" "$work/err" ||
    fail "a file: not named as one: $(cat "$work/err")" || return 1
  [ "$(cat "$work/a-file")" = kept ] || fail "a file: it was changed"
}

# The database's installer would ignore the options file and work in the system's data folder:
# refused at once, naming the blank, with nothing made. A name that ends in a line break is no
# other folder's, the one without it.
case_folder_with_a_blank_is_refused() {
  local parent folder
  for parent in "$work/with space" "$work/line-break"; do
    folder=$parent/cluster
    [ "$parent" = "$work/with space" ] || folder+=$'\n'
    mkdir -p "$parent"
    if start_cluster "$folder"; then
      fail "$parent: start succeeded"
      return 1
    fi
    grep -q "holds a blank" "$work/err" ||
      fail "$parent: the blank not named: $(cat "$work/err")" || return 1
    [ -z "$(ls -A "$parent")" ] || fail "$parent: made $(ls -A "$parent")" || return 1
    expect_none_running_in "$parent/cluster" || return 1
  done
}

# A first start that fails (here no node may bind the ports below 1024 it was given) leaves its
# folder for a look at the logs; the next start says what it is and that it can be deleted, but
# not once someone else's file is in there too.
case_unfinished_first_start_is_named() {
  local folder=$work/unfinished before first
  first=$(free_ports_in_a_row 12 1 1023) || fail "no 12 free ports in a row below 1024" ||
    return 1
  if ZMB_PORT_RANGE="$first 12" start_cluster "$folder"; then
    fail "the first start succeeded"
    return 1
  fi
  [ -d "$folder/node1" ] || fail "the first start made no node folder: $(cat "$work/err")" ||
    return 1
  expect_none_running_in "$folder" || return 1
  before=$(cd "$folder" && find . -type f -exec md5sum {} + | sort)
  if start_cluster "$folder"; then
    fail "the next start succeeded"
    return 1
  fi
  grep -q "first start did not finish" "$work/err" && grep -q "delete the folder" "$work/err" ||
    fail "not named: $(cat "$work/err")" || return 1
  [ "$(cd "$folder" && find . -type f -exec md5sum {} + | sort)" = "$before" ] ||
    fail "the folder was changed" || return 1
  # Without its credentials a kept cluster still holds its databases: never to be deleted.
  mkdir "$folder/node2/data/zmb"
  start_cluster "$folder"
  grep -q "holds something other than a cluster" "$work/err" ||
    fail "with a database: $(cat "$work/err")" || return 1
  rmdir "$folder/node2/data/zmb"
  echo kept >"$folder/notes.txt"
  start_cluster "$folder"
  grep -q "holds something other than a cluster" "$work/err" ||
    fail "with a file of someone else's: $(cat "$work/err")"
}

# With only three ports to spare in the range, ports drawn independently would repeat almost
# surely; the cluster keeps them for good.
case_new_cluster_has_twelve_distinct_ports() {
  local folder=$work/narrow first status=0 ports=()
  first=$(free_ports_in_a_row 15) || fail "no 15 free ports in a row" || return 1
  ZMB_PORT_RANGE="$first 15" start_cluster "$folder" || status=$?
  mapfile -t ports < <(node_ports "$folder" 2>/dev/null)
  "$cluster" stop "$folder" >/dev/null 2>&1
  expect_none_running_in "$folder" || return 1
  rm -rf "$folder"
  [ "$status" -eq 0 ] || fail "start failed: $(cat "$work/err")" || return 1
  [ "$(printf '%s\n' "${ports[@]}" | sort -u | wc -l)" = 12 ] ||
    fail "not twelve distinct ports: ${ports[*]}" || return 1
  [ "$(printf '%s\n' "${ports[@]}" | awk -v lo="$first" '$1 < lo || $1 >= lo + 15' | wc -l)" = 0 ] ||
    fail "ports outside the range: ${ports[*]}"
}

# Empties the pid files of the folder's nodes again and again, as a joining server does when it
# rewrites its own, and writes each back a moment later; a TERM leaves them written.
rewrite_pid_files() {
  local f pid
  local -A kept=()
  write_back() {
    for f in "${!kept[@]}"; do [ ! -f "$f" ] || echo "${kept[$f]}" >"$f"; done
  }
  trap 'write_back; exit 0' TERM
  while :; do
    for f in "$1"/node[123]/mariadbd.pid; do
      pid=$(cat "$f" 2>/dev/null) || continue
      [ -n "$pid" ] || continue
      kept[$f]=$pid
      : >"$f"
    done
    sleep 0.2
    write_back
    sleep 0.02
  done
}

# Takes node 3's data folder from the node's account as soon as the start has made it.
lock_out_node_3() {
  for _ in $(seq 1 1200); do
    if [ -f "$1/node3/my.cnf" ]; then
      chmod 000 "$1/node3/data"
      return
    fi
    sleep 0.05
  done
}

# A new cluster whose nodes' pid files read empty now and then starts all the same; when node 3
# cannot join, the start names it and leaves none of the nodes it started running.
case_new_cluster_start_with_pid_files_rewritten() {
  local folder=$work/rewritten outcome status helpers
  for outcome in joined "node 3 locked out"; do
    rm -rf "$folder"
    rewrite_pid_files "$folder" &
    helpers=$!
    if [ "$outcome" != joined ]; then
      lock_out_node_3 "$folder" &
      helpers+=" $!"
    fi
    status=0
    start_cluster "$folder" || status=$?
    # shellcheck disable=SC2086 # a list of pids
    kill $helpers 2>/dev/null
    # shellcheck disable=SC2086
    wait $helpers
    if [ "$outcome" = joined ]; then
      [ "$status" -eq 0 ] || fail "$outcome: start failed: $(cat "$work/err")" || return 1
      "$cluster" stop "$folder" 2>"$work/err" || fail "stop failed: $(cat "$work/err")" ||
        return 1
    else
      [ "$status" -ne 0 ] || fail "$outcome: start succeeded" || return 1
      grep -qF "$folder/node3/error.log" "$work/err" ||
        fail "$outcome: node 3 not named: $(cat "$work/err")" || return 1
    fi
    expect_none_running_in "$folder" || return 1
  done
  rm -rf "$folder"
}

# stop given a folder that holds a cluster further down leaves that cluster alone.
case_stop_of_an_outer_folder_keeps_the_cluster_inside() {
  "$cluster" stop "$(dirname "$dir")" 2>"$work/err" ||
    fail "stop failed: $(cat "$work/err")" || return 1
  expect_on_every_node 1
}

# The folder belongs to the nodes' account: an ordinary account is told to run every command as
# root, env too, which cannot see a running node then.
case_ordinary_account_is_told_to_run_as_root() {
  local command
  for command in start stop env; do
    if runuser -u nobody -- "$cluster" "$command" "$dir" >/dev/null 2>"$work/err"; then
      fail "$command succeeded"
      return 1
    fi
    grep -q "run as root" "$work/err" || fail "$command: $(cat "$work/err")" || return 1
  done
}

# A server that ends between stop's look at it and its signal counts as stopped, and the stop
# goes on: here the look still sees a server whose process has already ended.
case_server_gone_before_its_signal_counts_as_stopped() {
  local ended
  sleep 0 &
  ended=$!
  wait "$ended"
  echo "$ended" >"$work/ended.pid"
  # A shell of its own: the cases run where a failing command would not end it.
  # shellcheck disable=SC2016 # expanded by that shell
  bash -c 'set -euo pipefail
    . "$1"
    looked=""
    is_server() { [ -z "$looked" ] && looked=yes; }
    stop_server "$2" "$3"' sh "$top/scripts/servers.sh" "$work/ended.pid" "$work/my.cnf" ||
    fail "the stop failed"
}

case_lost_node_rejoins() {
  kill_nodes 3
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
  kill_nodes 3
  await_cluster_size 1 2 || return 1
  chmod 000 "$dir/node3/data"
  start_cluster
  local status=$?
  chmod 0750 "$dir/node3/data"
  [ "$status" -ne 0 ] || fail "start succeeded" || return 1
  grep -qF "$dir/node3/error.log" "$work/err" ||
    fail "error log not named: $(cat "$work/err")" || return 1
  size=$(cluster_size 1)
  [ "$size" = 2 ] || fail "node 1: cluster size '$size'" || return 1
  expect_started 3 && expect_on_every_node 1,2
}

# Stop relative to the parent folder, start with a trailing slash, env through the absolute path.
case_any_spelling_names_the_cluster() {
  local parent name
  parent=$(dirname "$dir")
  name=$(basename "$dir")
  (cd "$parent" && "$cluster" stop "$name") || fail "stop failed" || return 1
  expect_none_running_in "$dir" || return 1
  (cd "$parent" && start_cluster "$name/") || fail "start failed: $(cat "$work/err")" || return 1
  expect_kept_and_named 1 2 3 || return 1
  [ "$("$cluster" env "$parent/./$name/")" = "$initial" ] || fail "env printed otherwise" ||
    return 1
  expect_on_every_node 1,2
}

# An earlier version of this script kept the folder's path as given: a cluster made through a
# path with a symbolic link in it names its folder that way in its options files, and starts
# with its data, ports and password.
case_cluster_made_through_a_link_starts() {
  local link=$work/link n text status=0
  ln -s "$(dirname "$dir")" "$link"
  "$cluster" stop "$dir" || fail "stop failed" || return 1
  for n in 1 2 3; do
    text=$(cat "$dir/node$n/my.cnf")
    echo "$text" >"$work/node$n.cnf"
    echo "${text//"$dir/"/"$link/${dir##*/}/"}" >"$dir/node$n/my.cnf"
  done
  if grep -qF "$link/" "$dir/node1/my.cnf"; then
    expect_started 1 2 3 && expect_on_every_node 1,2 || status=1
  else
    fail "the folder not spelled through the link" || status=1
  fi
  "$cluster" stop "$dir" || fail "stop failed" || status=1
  for n in 1 2 3; do cat "$work/node$n.cnf" >"$dir/node$n/my.cnf"; done
  expect_started 1 2 3 || status=1
  return "$status"
}

# A server stop cannot find by its pid file is named, and the stop fails.
case_stop_names_a_server_left_running() {
  local status=0
  mv "$dir/node3/mariadbd.pid" "$work/node3.pid"
  "$cluster" stop "$dir" 2>"$work/err" || status=$?
  mv "$work/node3.pid" "$dir/node3/mariadbd.pid"
  [ "$status" -ne 0 ] || fail "stop succeeded" || return 1
  grep -qF "$dir/node3/my.cnf" "$work/err" || fail "node 3 not named: $(cat "$work/err")" ||
    return 1
  "$cluster" stop "$dir" || fail "the second stop failed" || return 1
  expect_started 1 2 3 && expect_on_every_node 1,2
}

case_stop_and_start_keep_everything() {
  write_row 2 3 || fail "could not write through node 2" || return 1
  "$cluster" stop "$dir" || fail "stop failed" || return 1
  expect_started 1 2 3 && expect_on_every_node 1,2,3
}

# Node 1 falls behind before the others are killed: only a restart from node 2 or 3 keeps row 4.
case_start_after_every_node_was_killed() {
  kill_nodes 1
  write_row 2 4 || fail "could not write through node 2" || return 1
  kill_nodes 2 3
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
run_case case_folder_with_a_blank_is_refused
run_case case_unfinished_first_start_is_named
run_case case_new_cluster_has_twelve_distinct_ports
run_case case_new_cluster_start_with_pid_files_rewritten
run_case case_server_gone_before_its_signal_counts_as_stopped
run_case case_ordinary_account_is_told_to_run_as_root
run_case case_stop_of_an_outer_folder_keeps_the_cluster_inside
run_case case_lost_node_rejoins
run_case case_node_that_cannot_start_is_named
run_case case_any_spelling_names_the_cluster
run_case case_cluster_made_through_a_link_starts
run_case case_stop_names_a_server_left_running
run_case case_stop_and_start_keep_everything
run_case case_start_after_every_node_was_killed

sql "$ZMB_DB_PORT" "DROP DATABASE $database" || true
echo "cluster script tests: $failures failed"
exit "$failures"
