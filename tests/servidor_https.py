#!/usr/bin/python3
"""The tests' HTTPS server on 127.0.0.1, for the update catalogue and downloads.

  servidor_https.py CARPETA

At start it makes a test CA and a certificate for 127.0.0.1 signed by it with
openssl (CARPETA/ca.pem is what a client must trust), listens on a free port of
127.0.0.1 and writes that port to CARPETA/puerto. Each request re-reads
CARPETA/respuestas.json, an object path -> answer:
  {"status": 200, "cuerpo": "text" | "archivo": "path" | "tam": bytes,
   "demora": seconds before the head, "demoraCuerpo": seconds before the body,
   "location": "..."}
A path not listed answers 404. Every request is logged to CARPETA/pedidos.log
as "METHOD PATH", one a line, before it is answered.
"""
import http.server
import json
import os
import socketserver
import ssl
import subprocess
import sys
import threading
import time


def openssl(*args, cwd):
    subprocess.run(["openssl", *args], cwd=cwd, check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def certificados(d):
    ec = ["-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes"]
    openssl("req", "-x509", *ec, "-keyout", "ca.key", "-out", "ca.pem", "-days", "2",
            "-subj", "/CN=Tarvelo prueba CA",
            "-addext", "basicConstraints=critical,CA:TRUE",
            "-addext", "keyUsage=critical,keyCertSign,cRLSign", cwd=d)
    openssl("req", *ec, "-keyout", "srv.key", "-out", "srv.csr", "-subj", "/CN=127.0.0.1", cwd=d)
    with open(os.path.join(d, "ext.cnf"), "w") as f:
        f.write("subjectAltName=IP:127.0.0.1,DNS:localhost\n"
                "basicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\n")
    openssl("x509", "-req", "-in", "srv.csr", "-CA", "ca.pem", "-CAkey", "ca.key",
            "-CAcreateserial", "-out", "srv.pem", "-days", "2", "-extfile", "ext.cnf", cwd=d)


class Manejo(http.server.BaseHTTPRequestHandler):
    carpeta = "."
    candado = threading.Lock()

    def log_message(self, *args):
        pass

    def do_GET(self):
        with Manejo.candado:
            with open(os.path.join(self.carpeta, "pedidos.log"), "a") as f:
                f.write(f"{self.command} {self.path}\n")
        try:
            with open(os.path.join(self.carpeta, "respuestas.json")) as f:
                tabla = json.load(f)
        except (OSError, ValueError):
            tabla = {}
        r = tabla.get(self.path.split("?")[0])
        if r is None:
            r = {"status": 404, "cuerpo": "no está"}
        time.sleep(r.get("demora", 0))
        if "archivo" in r:
            with open(r["archivo"], "rb") as f:
                cuerpo = f.read()
        elif "tam" in r:
            cuerpo = b" " * (r["tam"] - 2) + b"{}"
        else:
            cuerpo = r.get("cuerpo", "").encode()
        self.send_response(r.get("status", 200))
        if "location" in r:
            self.send_header("Location", r["location"])
        self.send_header("Content-Length", str(len(cuerpo)))
        self.send_header("Connection", "close")
        self.end_headers()
        time.sleep(r.get("demoraCuerpo", 0))
        try:
            self.wfile.write(cuerpo)
        except OSError:
            pass


class Servidor(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True
    allow_reuse_address = True


def main():
    d = os.path.abspath(sys.argv[1])
    os.makedirs(d, exist_ok=True)
    certificados(d)
    Manejo.carpeta = d
    srv = Servidor(("127.0.0.1", 0), Manejo)
    ctx = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    ctx.load_cert_chain(os.path.join(d, "srv.pem"), os.path.join(d, "srv.key"))
    srv.socket = ctx.wrap_socket(srv.socket, server_side=True)
    tmp = os.path.join(d, "puerto.tmp")
    with open(tmp, "w") as f:
        f.write(str(srv.server_address[1]))
    os.rename(tmp, os.path.join(d, "puerto"))
    srv.serve_forever()


if __name__ == "__main__":
    main()
