# Sourced by the download benchmarks.
# make_bench_work: a fresh work folder in $work, removed (and the server
# stopped) when the script ends.
# start_local_nginx WORK: serves WORK/www with nginx on a free loopback port;
# sets nginx_pid, port and base ("http://127.0.0.1:PORT") and waits until the
# server answers.
make_bench_work() {
    work="$(mktemp -d)"
    chmod 755 "$work"
    nginx_pid=""
    trap 'cleanup_bench_work' EXIT
}

cleanup_bench_work() {
    [[ -n "$nginx_pid" ]] && kill "$nginx_pid" 2>/dev/null && wait "$nginx_pid" 2>/dev/null
    rm -rf "$work"
}

start_local_nginx() {
    local work=$1 nginx_bin
    nginx_bin="$(command -v nginx || echo /usr/sbin/nginx)"
    mkdir -p "$work/nginx"
    port="$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')"
    cat >"$work/nginx/nginx.conf" <<CONF
daemon off;
worker_processes 2;
pid $work/nginx/nginx.pid;
error_log $work/nginx/error.log;
events { worker_connections 512; }
http {
    access_log off;
    sendfile on;
    tcp_nopush on;
    keepalive_timeout 30;
    keepalive_requests 100000;
    default_type application/octet-stream;
    client_body_temp_path $work/nginx/body;
    proxy_temp_path $work/nginx/proxy;
    fastcgi_temp_path $work/nginx/fastcgi;
    uwsgi_temp_path $work/nginx/uwsgi;
    scgi_temp_path $work/nginx/scgi;
    server { listen 127.0.0.1:$port; root $work/www; }
}
CONF
    "$nginx_bin" -p "$work/nginx" -c "$work/nginx/nginx.conf" &
    nginx_pid=$!
    base="http://127.0.0.1:$port"
    local _
    for _ in $(seq 1 50); do
        curl -s -o /dev/null "$base/" 2>/dev/null && return 0
        sleep 0.1
    done
    echo "nginx did not start" >&2
    return 1
}
