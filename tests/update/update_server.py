#!/usr/bin/python3
"""A small web server for the update tests, on 127.0.0.1 only.

Serves the files below --root. A few paths behave badly on purpose:
  /nolength/<file>  the file without a Content-Length header
  /cut/<file>       announces the whole file, sends half of it and hangs up
  /huge             announces 100 MiB and sends zeros
  /huge-nolength    100 MiB of zeros without a length
  /hang             accepts and never answers
  /slow             announces 1 MiB and sends 1 KiB every 20 ms
  /redirect         a 302 to /f.bin with a page of its own
Every request's method, path and headers are appended to --log as one JSON
line. The chosen port is written to --port-file once the server listens.
"""
import argparse
import http.server
import json
import os
import socketserver
import ssl
import sys
import time


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.0"

    def log_message(self, *args):
        pass

    def record(self):
        if self.server.log_path:
            entry = {"method": self.command, "path": self.path, "version": self.request_version,
                     "headers": dict(self.headers.items())}
            with open(self.server.log_path, "a", encoding="utf-8") as log:
                log.write(json.dumps(entry) + "\n")

    def file_bytes(self, relative):
        path = os.path.normpath(os.path.join(self.server.root, relative.lstrip("/")))
        if not path.startswith(self.server.root + os.sep) or not os.path.isfile(path):
            return None
        with open(path, "rb") as f:
            return f.read()

    def send_body(self, body, length=None):
        self.send_response(200)
        self.send_header("Content-Type", "application/octet-stream")
        if length is not None:
            self.send_header("Content-Length", str(length))
        self.end_headers()
        self.wfile.write(body)

    def stream_zeros(self, announce):
        total = 100 * 1024 * 1024
        self.send_response(200)
        if announce:
            self.send_header("Content-Length", str(total))
        self.end_headers()
        block = bytes(64 * 1024)
        try:
            for _ in range(total // len(block)):
                self.wfile.write(block)
        except (BrokenPipeError, ConnectionResetError, ssl.SSLError):
            pass

    def do_GET(self):
        self.record()
        path = self.path
        if path == "/hang":
            time.sleep(3600)
            return
        if path == "/redirect":
            page = b"<html>moved</html>"
            self.send_response(302)
            self.send_header("Location", "/f.bin")
            self.send_header("Content-Length", str(len(page)))
            self.end_headers()
            self.wfile.write(page)
            return
        if path == "/slow":
            self.send_response(200)
            self.send_header("Content-Length", str(1024 * 1024))
            self.end_headers()
            try:
                for _ in range(1024):
                    self.wfile.write(bytes(1024))
                    self.wfile.flush()
                    time.sleep(0.02)
            except (BrokenPipeError, ConnectionResetError, ssl.SSLError):
                pass
            return
        if path in ("/huge", "/huge-nolength"):
            self.stream_zeros(path == "/huge")
            return
        for prefix in ("/nolength/", "/cut/"):
            if path.startswith(prefix):
                body = self.file_bytes(path[len(prefix):])
                if body is None:
                    break
                if prefix == "/nolength/":
                    self.send_body(body)
                else:
                    self.send_body(body[: len(body) // 2], length=len(body))
                return
        body = self.file_bytes(path)
        if body is None:
            self.send_error(404)
            return
        self.send_body(body, length=len(body))


class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", required=True)
    parser.add_argument("--port-file", required=True)
    parser.add_argument("--log", default="")
    parser.add_argument("--cert", default="")
    parser.add_argument("--key", default="")
    args = parser.parse_args()
    server = Server(("127.0.0.1", 0), Handler)
    server.root = os.path.realpath(args.root)
    server.log_path = args.log
    if args.cert:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(args.cert, args.key)
        server.socket = context.wrap_socket(server.socket, server_side=True)
    with open(args.port_file + ".tmp", "w") as f:
        f.write(str(server.server_address[1]))
    os.rename(args.port_file + ".tmp", args.port_file)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
