#!/usr/bin/env bash
# A private MariaDB server standing in for the federation's database.
#
#   server.sh start DIR [SEED]
#                         makes a fresh server in DIR on a free loopback port,
#                         loads schema.sql and SEED (seed.sql unless given),
#                         creates the program's account and writes DIR/env.ini
#                         (installation settings)
#   server.sh stop DIR    stops that server and waits until it is gone
#   server.sh resume DIR  starts that server again on its data and port
#
# The server runs as the invoking user (as root only where that is who runs
# it, in CI), bound to loopback. Its root is an account of that user's name
# that only a socket connection of that user reaches; there is no anonymous
# account and no test database, and its folder, with the socket, the data and
# the run files, is the owner's alone. Over TCP only the program's account,
# with its random password, gets in.
#
# Used by the test support class, which runs the server process itself:
#   server.sh init DIR        only the data directory
#   server.sh load DIR PORT [SEED]   schema, seed, account and env.ini on a running server
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
database=federation

die() { echo "server.sh: $*" >&2; exit 1; }

# Everything the server and this script write is the owner's alone.
umask 077
owner="$(id -un)"

client() { mariadb --no-defaults --user="$owner" --socket="$dir/sock" "$@"; }

# The server's folder and what it holds, owner only: a folder made earlier
# under another umask included.
private() { chmod 700 "$dir" "$@"; }

init() {
    rm -rf "$dir/data" "$dir/tmp"
    mkdir -p "$dir/data" "$dir/tmp"
    private "$dir/data" "$dir/tmp"
    # Temporary tables of the set-up in a folder of its own: several servers
    # set up at once in the shared /tmp have lost them to each other.
    mariadb-install-db --no-defaults --force --auth-root-authentication-method=socket \
        --auth-root-socket-user="$owner" --skip-test-db \
        --user="$owner" --datadir="$dir/data" --tmpdir="$dir/tmp" --skip-name-resolve >"$dir/install.log" 2>&1 \
        || { cat "$dir/install.log" >&2; die "mariadb-install-db failed"; }
    private "$dir/data" "$dir/tmp"
}

ping() { mariadb-admin --no-defaults --user="$owner" --socket="$dir/sock" ping >/dev/null 2>&1; }

wait_ready() {
    local pid=$1
    for _ in $(seq 1 300); do
        ping && return 0
        kill -0 "$pid" 2>/dev/null || return 1
        sleep 0.2
    done
    return 1
}

port_free() { ! (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }

load() {
    local port=$1 seed=${2:-$here/seed.sql} password
    password="$(head -c 32 /dev/urandom | base64 | tr -dc 'A-Za-z0-9' | head -c 20)"
    client -e "CREATE DATABASE \`$database\` CHARACTER SET utf8mb4"
    client "$database" <"$here/schema.sql"
    client "$database" <"$seed"
    # Only what the program needs: it reads everything, writes the sheet rows
    # and updates the calendar row.
    client <<SQL
CREATE USER 'tavlon'@'127.0.0.1' IDENTIFIED BY '$password';
GRANT SELECT ON \`$database\`.* TO 'tavlon'@'127.0.0.1';
GRANT INSERT, UPDATE, DELETE ON \`$database\`.\`v4_Tavlon\` TO 'tavlon'@'127.0.0.1';
GRANT UPDATE ON \`$database\`.\`v2_cal\` TO 'tavlon'@'127.0.0.1';
FLUSH PRIVILEGES;
SQL
    # The tests wait for the replay thread to end once the queue is empty.
    {
        echo "[federation]"
        echo "host=127.0.0.1"
        echo "port=$port"
        echo "database=$database"
        echo "user=tavlon"
        echo "password=$password"
        echo "replayidle=0"
        echo
        sed -n '/^\[codes\]/,/^\[/{/^\[/!p;/^\[codes\]/p}' "$root/resources/tavlon.example.ini"
    } >"$dir/env.ini.new"
    mv "$dir/env.ini.new" "$dir/env.ini"
}

start() {
    local seed=${1:-$here/seed.sql}
    [ -f "$seed" ] || die "no seed file $seed"
    seed="$(cd "$(dirname "$seed")" && pwd)/$(basename "$seed")"
    stop_server || true
    rm -rf "$dir"
    mkdir -p "$dir"
    init
    local port pid launched
    for _ in $(seq 1 20); do
        port=$(shuf -i 20000-45000 -n 1)
        port_free "$port" || continue
        launch "$port"
        pid=$launched
        if wait_ready "$pid"; then
            echo "$port" >"$dir/port"
            load "$port" "$seed"
            echo "federation server on 127.0.0.1:$port (pid $pid)"
            return 0
        fi
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    cat "$dir/server.log" >&2 2>/dev/null || true
    die "the server did not start"
}

launch() {
    local port=$1
    setsid mariadbd --no-defaults --user="$owner" --datadir="$dir/data" --tmpdir="$dir/tmp" \
        --bind-address=127.0.0.1 --port="$port" --socket="$dir/sock" \
        --pid-file="$dir/pid" --skip-grant-tables=0 --skip-name-resolve \
        --innodb-buffer-pool-size=16M --log-error="$dir/server.log" \
        </dev/null >>"$dir/server.out" 2>&1 &
    launched=$!
    echo "$launched" >"$dir/pid.launch"
}

resume() {
    [ -f "$dir/port" ] && [ -d "$dir/data" ] || die "no server in $dir"
    private "$dir/data" "$dir/tmp"
    ping && return 0
    local launched
    launch "$(cat "$dir/port")"
    wait_ready "$launched" || die "the server did not start"
}

stop_server() {
    local pid=""
    [ -f "$dir/pid" ] && pid="$(cat "$dir/pid")"
    [ -z "$pid" ] && [ -f "$dir/pid.launch" ] && pid="$(cat "$dir/pid.launch")"
    [ -n "$pid" ] || return 0
    kill -CONT "$pid" 2>/dev/null || true
    kill "$pid" 2>/dev/null || return 0
    for _ in $(seq 1 300); do
        kill -0 "$pid" 2>/dev/null || { rm -f "$dir/pid" "$dir/pid.launch"; return 0; }
        sleep 0.1
    done
    kill -KILL "$pid" 2>/dev/null || true
    rm -f "$dir/pid" "$dir/pid.launch"
}

[ $# -ge 2 ] || die "usage: server.sh start|stop DIR"
command=$1
dir="$(mkdir -p "$2" && cd "$2" && pwd)"
case "$command" in
    start) start "${3:-}" ;;
    stop) stop_server ;;
    resume) resume ;;
    init) mkdir -p "$dir"; init ;;
    load) [ $# -ge 3 ] || die "usage: server.sh load DIR PORT [SEED]"; load "$3" "${4:-}" ;;
    *) die "unknown command $command" ;;
esac
