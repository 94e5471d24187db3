# Shared by pgtest and run: a private PostgreSQL cluster in a folder, reached
# only through a Unix socket in that folder. As root the server runs as the
# postgres user (initdb refuses root).
pg_bindir() {
  local d
  d=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
  [ -n "$d" ] || { echo "PostgreSQL server programs are missing" >&2; return 1; }
  echo "$d"
}

pg_as_owner() {
  # Runs a command as the cluster's owner.
  if [ "$(id -u)" -eq 0 ]; then
    runuser -u postgres -- "$@"
  else
    "$@"
  fi
}

pg_superuser() {
  if [ "$(id -u)" -eq 0 ]; then echo postgres; else id -un; fi
}

# pg_cluster_create DIR: initdb into DIR/data, socket in DIR/socket
pg_cluster_create() {
  local dir=$1 bin
  bin=$(pg_bindir)
  mkdir -p "$dir/socket"
  if [ "$(id -u)" -eq 0 ]; then
    chown postgres "$dir" "$dir/socket"
    chmod 755 "$dir"
  fi
  pg_as_owner "$bin/initdb" -D "$dir/data" --locale=C.UTF-8 -E UTF8 -A trust \
      -U "$(pg_superuser)" >"$dir/initdb.log" 2>&1 \
    || { cat "$dir/initdb.log" >&2; return 1; }
}

# pg_cluster_start DIR [extra server options]
pg_cluster_start() {
  local dir=$1 bin
  shift
  bin=$(pg_bindir)
  pg_as_owner "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 60 \
    -o "-c listen_addresses='' -k $dir/socket $*" start >/dev/null \
    || { cat "$dir/server.log" >&2; return 1; }
}

pg_cluster_running() {
  local dir=$1 bin
  bin=$(pg_bindir)
  [ -d "$dir/data" ] && pg_as_owner "$bin/pg_ctl" -D "$dir/data" status >/dev/null 2>&1
}

pg_cluster_stop() {
  local dir=$1 bin
  bin=$(pg_bindir)
  pg_cluster_running "$dir" && pg_as_owner "$bin/pg_ctl" -D "$dir/data" -m fast -w stop >/dev/null 2>&1
  return 0
}
