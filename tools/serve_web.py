#!/usr/bin/env python3
"""Serves the web build's site folder (build-web/site, written by scripts/build-web.sh) on this machine:

    tools/serve_web.py [--port N] [--bind ADDRESS] [FOLDER]   (defaults 8000, 127.0.0.1, build-web/site)

then open http://localhost:8000/sluice.html. A file goes out as its precompressed FILE.br or FILE.gz beside it
when the browser accepts that encoding, with the original's type. Every answer asks the browser to check
back before using its copy (an unchanged file then costs a "304 Not Modified"): the page's service worker
keeps the files for offline play.
"""
import argparse
import functools
import http.server
import os
import sys

TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".wasm": "application/wasm",
    ".data": "application/octet-stream",
    ".webmanifest": "application/manifest+json",
    ".png": "image/png",
}
ENCODINGS = (("br", ".br"), ("gzip", ".gz"))


class Handler(http.server.SimpleHTTPRequestHandler):
    def accepted(self):
        """The encodings the request's Accept-Encoding takes (those given q=0 refused)."""
        names = set()
        for part in self.headers.get("Accept-Encoding", "").split(","):
            name, _, params = part.partition(";")
            weight = params.strip()
            try:
                refused = weight.startswith("q=") and float(weight[2:]) == 0
            except ValueError:
                refused = False
            if name.strip() and not refused:
                names.add(name.strip().lower())
        return names

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            if not self.path.split("?", 1)[0].endswith("/"):
                return super().send_head()
            path = os.path.join(path, "sluice.html")
        if not os.path.isfile(path):
            return super().send_head()
        accepted = self.accepted()
        for encoding, suffix in ENCODINGS:
            if encoding in accepted and os.path.isfile(path + suffix):
                return self.send_file(path + suffix, path, encoding)
        return self.send_file(path, path, None)

    def send_file(self, file, original, encoding):
        try:
            f = open(file, "rb")
        except OSError:
            self.send_error(404, "File not found")
            return None
        stat = os.fstat(f.fileno())
        tag = f'"{stat.st_mtime_ns:x}-{stat.st_size:x}"'
        if tag in (t.strip() for t in self.headers.get("If-None-Match", "").split(",")):
            f.close()
            self.send_response(304)
            self.send_header("ETag", tag)
            self.send_header("Vary", "Accept-Encoding")
            self.send_header("Cache-Control", "no-cache")
            self.end_headers()
            return None
        self.send_response(200)
        self.send_header("Content-Type", TYPES.get(os.path.splitext(original)[1], "application/octet-stream"))
        if encoding:
            self.send_header("Content-Encoding", encoding)
        self.send_header("Vary", "Accept-Encoding")
        self.send_header("Content-Length", str(stat.st_size))
        self.send_header("ETag", tag)
        self.send_header("Cache-Control", "no-cache")
        self.end_headers()
        return f


def main():
    parser = argparse.ArgumentParser(description="Serves the Sluice web build's site folder.")
    parser.add_argument("--port", type=int, default=8000)
    parser.add_argument("--bind", default="127.0.0.1")
    parser.add_argument("folder", nargs="?", default="build-web/site")
    args = parser.parse_args()
    if not os.path.isfile(os.path.join(args.folder, "sluice.html")):
        sys.exit(f"serve_web: no sluice.html in {args.folder} (scripts/build-web.sh writes it)")
    handler = functools.partial(Handler, directory=args.folder)
    with http.server.ThreadingHTTPServer((args.bind, args.port), handler) as server:
        host, port = server.server_address[:2]
        print(f"serve_web: serving {args.folder} at http://{host}:{port}/sluice.html", flush=True)
        try:
            server.serve_forever()
        except KeyboardInterrupt:
            pass


if __name__ == "__main__":
    main()
