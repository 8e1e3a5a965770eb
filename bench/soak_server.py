#!/usr/bin/env python3
"""The soak benchmark's fault-injecting service.

soak_server.py --work DIR --rows N --seed S

Serves HTTPS on 127.0.0.1, 127.0.0.2 and 127.0.0.3 (one port, a throwaway
authority made here: DIR/ca.pem) and an OPS-shaped service under /3.2 on
127.0.0.3. Writes DIR/list.txt (the download list, one row per line) and
DIR/truth.json (each row's kind, host and, for files, size), prints the port
and serves until it is ended. Which fault a row gets is decided by the seed,
so a run can be repeated; a file's bytes follow from the seed and its row
number, so the bench can check every finished file without keeping them.

The server's own counts (requests per row, bare OPS requests, token
requests, the quota point) are written to DIR/served.json every second.
"""
import argparse
import asyncio
import email.utils
import json
import os
import random
import ssl
import subprocess
import sys
import time

HOSTS = ["127.0.0.1", "127.0.0.2", "127.0.0.3"]
OPS_PREFIX = "/3.2"
OPS_IMAGES = OPS_PREFIX + "/rest-services/published-data/images/EP/"

# Per 10,000 rows; "ok" takes the rest. Stalls cost the engines' watchdogs
# their full time, so they are few.
MIX = [
    ("drip", 200),      # the body trickles in over about 6 s
    ("reset", 80),      # connection reset in the middle of the body
    ("short", 80),      # fewer bytes than Content-Length, then a clean close
    ("r503", 80),       # 503 with Retry-After in seconds, then the file
    ("r429date", 40),   # 429 with Retry-After as a date, then the file
    ("missing", 80),    # 404
    ("chain", 80),      # three redirects across the hosts, then the file
    ("loop", 15),       # redirects that come back to where they started
    ("login", 40),      # an HTML login page where a PDF was expected
    ("hang", 2),        # accepts, reads the request, never answers
    ("flood", 3),       # 2,000 header lines before the file: refused, after a stall
    ("ops", 500),       # OPS page images behind a token
]
TOKEN_USES = 40          # an OPS token expires after this many requests
BLACK_AT = 0.3           # share of OPS rows served when the black period starts
BLACK_REQUESTS = 12      # requests answered black
QUOTA_AT = 0.9           # share of OPS rows served when the hourly quota is spent


def file_bytes(seed, row, size):
    body = random.Random(seed * 1_000_003 + row).randbytes(size)
    return b"%PDF-1.4\n" + body[9:]


def plan(rows, seed, skip=()):
    rng = random.Random(seed)
    kinds = []
    for kind, per10k in MIX:
        if kind in skip:
            continue
        kinds += [kind] * max(1 if per10k else 0, round(per10k * rows / 10000))
    kinds = kinds[:rows]
    kinds += ["ok"] * (rows - len(kinds))
    rng.shuffle(kinds)
    truth = []
    for row, kind in enumerate(kinds):
        entry = {"row": row, "kind": kind, "host": HOSTS[row % 3] if kind != "ops" else HOSTS[2],
                 "size": rng.randint(20 * 1024, 300 * 1024)}
        truth.append(entry)
    return truth


LOGIN_PAGE = b"<html><head><title>Sign in</title></head><body><form>user <input name=u></form></body></html>"


def ops_number(entry):
    return 2000000 + entry["row"]


def row_address(port, entry):
    host = entry["host"]
    row = entry["row"]
    if entry["kind"] == "ops":
        return f"https://{host}:{port}{OPS_IMAGES}{ops_number(entry)}/A1/fullimage.pdf?Range=1"
    return f"https://{host}:{port}/f/{row}/soak-{row:05d}.pdf"


def row_name(entry):
    """The row's Name in the list: its file's name without the extension."""
    return f"Soak OPS-EP{ops_number(entry)}-001" if entry["kind"] == "ops" else f"soak-{entry['row']:05d}"


def make_certificates(work):
    def run(*args):
        subprocess.run(args, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    run("openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:P-256", "-nodes", "-days", "2",
        "-subj", "/CN=patentdl soak CA", "-keyout", f"{work}/ca.key", "-out", f"{work}/ca.pem")
    run("openssl", "req", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:P-256", "-nodes", "-subj", "/CN=soak",
        "-keyout", f"{work}/server.key", "-out", f"{work}/server.csr")
    with open(f"{work}/server.ext", "w") as ext:
        ext.write("subjectAltName=" + ",".join(f"IP:{h}" for h in HOSTS) + "\nbasicConstraints=CA:FALSE\n")
    run("openssl", "x509", "-req", "-in", f"{work}/server.csr", "-CA", f"{work}/ca.pem", "-CAkey", f"{work}/ca.key",
        "-CAcreateserial", "-days", "2", "-extfile", f"{work}/server.ext", "-out", f"{work}/server.pem")


class Service:
    def __init__(self, args, truth, port):
        self.seed = args.seed
        self.truth = truth
        self.port = port
        self.work = args.work
        self.hits = [0] * len(truth)
        self.completed = [False] * len(truth)
        self.last = [""] * len(truth)  # the last answer each row got
        self.ops_rows = {}  # number -> row
        for entry in truth:
            if entry["kind"] == "ops":
                self.ops_rows[str(ops_number(entry))] = entry["row"]
        self.tokens = {}
        self.token_requests = 0
        self.bare_ops_requests = 0
        self.ops_served = 0
        self.black_left = None
        self.quota_spent = False
        self.quota_time = None
        self.hanging = []

    # -- answers ------------------------------------------------------------
    def throttling(self, black=False):
        colour = "black:0" if black else ["green:200", "yellow:120", "red:60"][(self.ops_served // 100) % 3]
        return f"busy (images={colour}, inpadoc=green:60, other=green:1000, retrieval=green:200, search=green:30)"

    async def answer(self, method, path, headers, body, writer):
        if path.startswith(OPS_PREFIX):
            return await self.answer_ops(method, path, headers, body, writer)
        parts = path.split("/")
        if len(parts) >= 3 and parts[1] in ("f", "r") and parts[2].isdigit() and int(parts[2]) < len(self.truth):
            row = int(parts[2])
            entry = self.truth[row]
            if parts[1] == "r":
                return await self.redirect_hop(entry, int(parts[3]) if len(parts) > 3 and parts[3].isdigit() else 0,
                                               writer)
            self.hits[row] += 1
            return await self.answer_row(entry, writer)
        return await self.send(writer, 404, b"no such file\n", "text/plain")

    async def answer_row(self, entry, writer):
        kind = entry["kind"]
        row = entry["row"]
        self.last[row] = kind
        data = file_bytes(self.seed, row, entry["size"])
        if kind in ("r503", "r429date") and self.hits[row] == 1:
            self.last[row] = "refused"
            if kind == "r503":
                return await self.send(writer, 503, b"busy\n", "text/plain", [("Retry-After", "2")])
            when = email.utils.formatdate(time.time() + 3, usegmt=True)
            return await self.send(writer, 429, b"slow down\n", "text/plain", [("Retry-After", when)])
        if kind == "missing":
            return await self.send(writer, 404, b"not found\n", "text/plain")
        if kind in ("chain", "loop"):
            return await self.redirect_hop(entry, 0, writer)
        if kind == "login":
            return await self.send(writer, 200, LOGIN_PAGE, "text/html; charset=utf-8")
        if kind == "hang":
            self.hanging.append(writer)
            await asyncio.sleep(3600)
            return False
        if kind == "reset":
            head = self.head(200, len(data), "application/pdf")
            writer.write(head + data[: len(data) // 2])
            await writer.drain()
            writer.transport.abort()
            return False
        if kind == "short":
            writer.write(self.head(200, len(data), "application/pdf") + data[: len(data) // 3])
            await writer.drain()
            writer.close()
            return False
        if kind == "drip":
            writer.write(self.head(200, len(data), "application/pdf"))
            step = len(data) // 12 + 1
            for at in range(0, len(data), step):
                writer.write(data[at:at + step])
                await writer.drain()
                await asyncio.sleep(0.5)
            self.completed[row] = True
            self.last[row] = "file"
            return True
        extra = [(f"X-Flood-{i}", "x" * 40) for i in range(2000)] if kind == "flood" else []
        sent = await self.send(writer, 200, data, "application/pdf", extra)
        self.completed[row] = True
        self.last[row] = "file" if kind != "flood" else "flood"
        return sent

    async def redirect_hop(self, entry, hop, writer):
        row = entry["row"]
        if entry["kind"] == "loop":
            target = HOSTS[(hop + 1) % 3]
            location = f"https://{target}:{self.port}/r/{row}/{(hop + 1) % 2}"
        elif hop < 3:
            location = f"https://{HOSTS[(hop + 1) % 3]}:{self.port}/r/{row}/{hop + 1}"
        else:
            self.completed[row] = True
            self.last[row] = "file"
            return await self.send(writer, 200, file_bytes(self.seed, row, entry["size"]), "application/pdf")
        return await self.send(writer, 302, b"", "text/plain", [("Location", location)])

    async def answer_ops(self, method, path, headers, body, writer):
        if path == OPS_PREFIX + "/auth/accesstoken":
            self.token_requests += 1
            token = f"soak-token-{self.token_requests}"
            self.tokens[token] = 0
            text = json.dumps({"token_type": "BearerToken", "access_token": token, "expires_in": "1199",
                               "status": "approved"}).encode()
            return await self.send(writer, 200, text, "application/json")
        auth = headers.get("authorization", "")
        token = auth[7:].strip() if auth.startswith("Bearer ") else None
        if token is None:
            self.bare_ops_requests += 1
        if token not in self.tokens or self.tokens[token] >= TOKEN_USES:
            self.tokens.pop(token, None)
            fault = (b'<?xml version="1.0" encoding="UTF-8"?><fault xmlns="http://ops.epo.org"><code>'
                     b'CLIENT.InvalidAccessToken</code><message>invalid_access_token</message></fault>')
            return await self.send(writer, 400, fault, "application/xml", [("X-Throttling-Control", self.throttling())])
        self.tokens[token] += 1
        number = path[len(OPS_IMAGES):].split("/")[0]
        row = self.ops_rows.get(number)
        if row is None:
            return await self.send(writer, 404, b"<fault/>", "application/xml")
        self.hits[row] += 1
        ops_total = len(self.ops_rows)
        if self.quota_spent or self.ops_served >= QUOTA_AT * ops_total:
            if not self.quota_spent:
                self.quota_spent, self.quota_time = True, time.time()
            self.last[row] = "quota"
            return await self.send(writer, 403, b"<fault><code>CLIENT.RobotDetected</code></fault>", "application/xml",
                                   [("X-Rejection-Reason", "IndividualQuotaPerHour"),
                                    ("X-Throttling-Control", self.throttling())])
        if self.black_left is None and self.ops_served >= BLACK_AT * ops_total:
            self.black_left = BLACK_REQUESTS
        if self.black_left:
            self.black_left -= 1
            self.last[row] = "black"
            return await self.send(writer, 403, b"<fault><code>SERVER.LimitedServerResources</code></fault>",
                                   "application/xml", [("Retry-After", "3000"),
                                                       ("X-Throttling-Control", self.throttling(black=True))])
        self.ops_served += 1
        self.completed[row] = True
        self.last[row] = "file"
        entry = self.truth[row]
        return await self.send(writer, 200, file_bytes(self.seed, row, entry["size"]), "application/pdf",
                               [("X-Throttling-Control", self.throttling())])

    # -- the wire -----------------------------------------------------------
    @staticmethod
    def head(status, length, content_type, extra=()):
        reasons = {200: "OK", 302: "Found", 400: "Bad Request", 403: "Forbidden", 404: "Not Found",
                   429: "Too Many Requests", 503: "Service Unavailable"}
        lines = [f"HTTP/1.1 {status} {reasons.get(status, 'Status')}", f"Content-Length: {length}",
                 f"Content-Type: {content_type}", "Connection: keep-alive"]
        lines += [f"{name}: {value}" for name, value in extra]
        return ("\r\n".join(lines) + "\r\n\r\n").encode("latin-1")

    async def send(self, writer, status, body, content_type, extra=()):
        writer.write(self.head(status, len(body), content_type, extra) + body)
        await writer.drain()
        return True

    async def connection(self, reader, writer):
        try:
            while True:
                head = await reader.readuntil(b"\r\n\r\n")
                lines = head.decode("latin-1").split("\r\n")
                method, path, _ = lines[0].split(" ", 2)
                headers = {}
                for line in lines[1:]:
                    if ":" in line:
                        name, value = line.split(":", 1)
                        headers[name.strip().lower()] = value.strip()
                body = await reader.readexactly(int(headers.get("content-length", "0") or 0))
                if not await self.answer(method, path, headers, body, writer):
                    return
        except (asyncio.IncompleteReadError, ConnectionError, ssl.SSLError, asyncio.LimitOverrunError, ValueError):
            pass
        finally:
            if not writer.is_closing():
                writer.close()

    def counts(self):
        by_kind = {}
        for entry, done in zip(self.truth, self.completed):
            if done:
                by_kind[entry["kind"]] = by_kind.get(entry["kind"], 0) + 1
        return {"completed": sum(self.completed), "completed_by_kind": by_kind, "hits": self.hits, "last": self.last,
                "token_requests": self.token_requests, "bare_ops_requests": self.bare_ops_requests,
                "ops_served": self.ops_served, "quota_spent": self.quota_spent, "quota_time": self.quota_time}

    async def report(self):
        while True:
            tmp = f"{self.work}/served.json.tmp"
            with open(tmp, "w") as out:
                json.dump(self.counts(), out)
            os.replace(tmp, f"{self.work}/served.json")
            await asyncio.sleep(1)


async def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--work", required=True)
    parser.add_argument("--rows", type=int, default=10000)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--folder", default="", help="the download folder the list's rows name")
    parser.add_argument("--skip", default="", help="fault kinds left out (comma-separated), for short trials")
    args = parser.parse_args()
    make_certificates(args.work)
    context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
    context.load_cert_chain(f"{args.work}/server.pem", f"{args.work}/server.key")
    truth = plan(args.rows, args.seed, args.skip.split(","))

    servers = []
    port = 0
    service = None
    for host in HOSTS:
        server = await asyncio.start_server(lambda r, w: service.connection(r, w), host, port, ssl=context,
                                            limit=1024 * 1024)
        port = server.sockets[0].getsockname()[1]
        servers.append(server)
    service = Service(args, truth, port)
    with open(f"{args.work}/list.txt", "w") as out:
        for entry in truth:
            out.write(f"{row_address(port, entry)}\t{row_name(entry)}\tpdf\t{args.folder}\n")
    with open(f"{args.work}/truth.json", "w") as out:
        json.dump({"seed": args.seed, "port": port, "rows": truth}, out)
    print(port, flush=True)
    asyncio.get_running_loop().create_task(service.report())
    await asyncio.gather(*(s.serve_forever() for s in servers))


if __name__ == "__main__":
    try:
        asyncio.run(main())
    except KeyboardInterrupt:
        sys.exit(0)
