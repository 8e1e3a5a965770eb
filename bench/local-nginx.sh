# Sourced by the download benchmarks.
# make_bench_work: a fresh work folder in $work, removed (and the server
# stopped) when the script ends.
# start_local_nginx WORK: serves WORK/www with nginx on two free loopback
# ports, plain http and TLS with a certificate of a throwaway authority made
# here; sets nginx_pid, base ("http://127.0.0.1:PORT"), tls_base
# ("https://127.0.0.1:PORT") and ca (the authority's PEM file for the
# clients' --ca-certificate / --cacert) and waits until both answer.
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
    free_port() { python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'; }
    port="$(free_port)"
    tls_port="$(free_port)"
    make_throwaway_ca "$work/nginx"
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
    server {
        listen 127.0.0.1:$tls_port ssl;
        ssl_certificate $work/nginx/server.pem;
        ssl_certificate_key $work/nginx/server.key;
        ssl_protocols TLSv1.2 TLSv1.3;
        ssl_session_cache shared:bench:1m;
        root $work/www;
    }
}
CONF
    "$nginx_bin" -p "$work/nginx" -c "$work/nginx/nginx.conf" &
    nginx_pid=$!
    base="http://127.0.0.1:$port"
    tls_base="https://127.0.0.1:$tls_port"
    local _
    for _ in $(seq 1 50); do
        curl -s -o /dev/null "$base/" 2>/dev/null && curl -s --cacert "$ca" -o /dev/null "$tls_base/" 2>/dev/null && return 0
        sleep 0.1
    done
    echo "nginx did not start" >&2
    return 1
}

# make_throwaway_ca DIR: an authority (DIR/ca.pem) and a certificate for
# 127.0.0.1 signed by it (DIR/server.pem, DIR/server.key); sets ca.
make_throwaway_ca() {
    local dir=$1
    openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:P-256 -nodes -days 2 -subj "/CN=patentdl bench CA" \
        -keyout "$dir/ca.key" -out "$dir/ca.pem" 2>/dev/null
    openssl req -newkey ec -pkeyopt ec_paramgen_curve:P-256 -nodes -subj "/CN=127.0.0.1" \
        -keyout "$dir/server.key" -out "$dir/server.csr" 2>/dev/null
    printf 'subjectAltName=IP:127.0.0.1\nbasicConstraints=CA:FALSE\n' >"$dir/server.ext"
    openssl x509 -req -in "$dir/server.csr" -CA "$dir/ca.pem" -CAkey "$dir/ca.key" -CAcreateserial -days 2 \
        -extfile "$dir/server.ext" -out "$dir/server.pem" 2>/dev/null
    ca="$dir/ca.pem"
}
