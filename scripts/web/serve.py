#!/usr/bin/env python3
"""`make web-serve`: serves the web build on localhost only (PORT, default 8080)."""
import functools
import http.server
import os
import sys

folder = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build-web")
port = int(os.environ.get("PORT", "8080"))
handler = functools.partial(http.server.SimpleHTTPRequestHandler, directory=folder)
handler.extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, ".wasm": "application/wasm"}
with http.server.ThreadingHTTPServer(("127.0.0.1", port), handler) as server:
    print(f"web: http://127.0.0.1:{server.server_address[1]}/ serves {folder} (Ctrl-C stops)", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
