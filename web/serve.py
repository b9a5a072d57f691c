#!/usr/bin/env python3
"""`make web-serve`: serves build-web/site on 127.0.0.1 (port 8080, or the first argument) for
trying the web build; .wasm goes out as application/wasm, as browsers require."""
import functools
import http.server
import os
import sys

TYPES = {".wasm": "application/wasm", ".js": "text/javascript", ".webmanifest": "application/manifest+json",
         ".json": "application/json", ".data": "application/octet-stream"}


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, **TYPES}

    def end_headers(self):
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()


def main():
    port = int(sys.argv[1]) if len(sys.argv) > 1 else 8080
    site = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "build-web", "site")
    if not os.path.isfile(os.path.join(site, "index.html")):
        sys.exit("no site in build-web/site: run `make web` first")
    server = http.server.ThreadingHTTPServer(("127.0.0.1", port), functools.partial(Handler, directory=site))
    print(f"serving {os.path.normpath(site)} on http://127.0.0.1:{port}/ (Ctrl-C stops)")
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
