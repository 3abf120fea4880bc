#!/usr/bin/env python3
"""A stand-in for KV Rolvenda's two web services, for trying them out and for tests.

It serves, on 127.0.0.1 only:
  POST /secure/webservices/products/kvrolvenda/getpicurls.php   the picture search
  GET  /pictures/<name>                                         the pictures it names
  POST /webservices/programmservices                            the update check (SOAP getRecentVersion)
  GET  /webservices/programmservices?wsdl                       a short service description

Point the program at it with the setting "Online_Service_Host" = "http://127.0.0.1:<port>"
(see docs/building-and-testing.md). Python standard library only.
"""
import argparse
import json
import os
import re
import ssl
import struct
import sys
import time
import urllib.parse
import zlib
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from xml.sax.saxutils import escape

SEARCH_PATH = "/secure/webservices/products/kvrolvenda/getpicurls.php"
SERVICE_PATH = "/webservices/programmservices"
PICTURE_SUFFIXES = (".jpg", ".jpeg", ".png", ".gif", ".bmp", ".pcx", ".tif", ".tiff", ".webp")
MAX_BODY = 64 * 1024


def sample_png(width=64, height=40):
    """A small striped picture, made without any imaging library."""
    rows = b""
    for y in range(height):
        rows += b"\x00" + b"".join(
            bytes((200, 40, 40)) if (x // 8 + y // 8) % 2 else bytes((240, 220, 120)) for x in range(width))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b"")


def simplified(text):
    """Letters and digits only, lower case: "BR 123" and "br123.jpg" meet as "br123"."""
    return re.sub(r"[^0-9a-z]", "", text.lower())


class Handler(BaseHTTPRequestHandler):
    server_version = "KVRolvendaStandIn/1.0"

    def log_message(self, fmt, *args):
        if not self.server.quiet:
            sys.stderr.write("%s %s\n" % (self.command, fmt % args))

    def answer(self, status, content_type, body):
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def read_body(self):
        length = int(self.headers.get("Content-Length") or 0)
        if length < 0 or length > MAX_BODY:
            return None
        return self.rfile.read(length)

    def base(self):
        return "%s://127.0.0.1:%d" % (self.server.scheme, self.server.server_address[1])

    def pictures(self):
        folder = self.server.pictures
        if not folder:
            return ["sample.png"]
        return sorted(n for n in os.listdir(folder)
                      if n.lower().endswith(PICTURE_SUFFIXES) and os.path.isfile(os.path.join(folder, n)))

    def do_POST(self):
        body = self.read_body()
        if body is None:
            return self.answer(413, "text/plain", b"too large")
        path = urllib.parse.urlsplit(self.path).path
        if path == SEARCH_PATH:
            return self.search(body)
        if path == SERVICE_PATH:
            return self.recent_version(body)
        self.answer(404, "text/plain", b"not found")

    def do_GET(self):
        parts = urllib.parse.urlsplit(self.path)
        if parts.path == SERVICE_PATH and parts.query.lower() == "wsdl":
            return self.answer(200, "text/xml", self.server.wsdl.encode())
        if parts.path.startswith("/pictures/"):
            name = os.path.basename(urllib.parse.unquote(parts.path[len("/pictures/"):]))
            if name in self.pictures():
                if self.server.args.slow:
                    return self.trickle(sample_png())
                if not self.server.pictures:
                    return self.answer(200, "image/png", sample_png())
                with open(os.path.join(self.server.pictures, name), "rb") as f:
                    return self.answer(200, "application/octet-stream", f.read())
        self.answer(404, "text/plain", b"not found")

    def trickle(self, body):
        # A hostile picture server: one byte a second, to try the search's time bound and cancel.
        self.send_response(200)
        self.send_header("Content-Type", "image/png")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        try:
            for i in range(len(body)):
                self.wfile.write(body[i:i + 1])
                self.wfile.flush()
                time.sleep(1)
        except (BrokenPipeError, ConnectionResetError):
            pass  # the program gave up, as it should

    def search(self, body):
        # The program encodes every byte but letters and a few marks; Latin-1 keeps the bytes.
        form = urllib.parse.parse_qs(body.decode("latin-1"), keep_blank_values=True, encoding="latin-1")
        item = simplified(form.get("item", [""])[0])
        if not self.server.quiet:
            sys.stderr.write("search: id=%r item=%r\n" % (form.get("id", [""])[0], form.get("item", [""])[0]))
        names = self.pictures()
        if self.server.pictures:
            names = [n for n in names if item and item in simplified(os.path.splitext(n)[0])]
        if not names:
            return self.answer(200, "text/plain", b"")  # nothing found
        if self.server.args.slow:
            names = names * 10
        lines = ["OK"] + ["%s/pictures/%s" % (self.base(), urllib.parse.quote(n)) for n in names]
        self.answer(200, "text/plain", ("\r\n".join(lines) + "\r\n").encode())

    def recent_version(self, body):
        if b"getRecentVersion" not in body:
            fault = ('<?xml version="1.0" encoding="UTF-8"?><SOAP-ENV:Envelope '
                     'xmlns:SOAP-ENV="http://schemas.xmlsoap.org/soap/envelope/"><SOAP-ENV:Body><SOAP-ENV:Fault>'
                     '<faultcode>SOAP-ENV:Client</faultcode><faultstring>unknown operation</faultstring>'
                     '</SOAP-ENV:Fault></SOAP-ENV:Body></SOAP-ENV:Envelope>')
            return self.answer(500, "text/xml; charset=utf-8", fault.encode())
        a = self.server.args
        reply = json.dumps({"Version": a.version, "Date": a.date, "Whatsnew": a.whatsnew,
                            "Beta-Version": a.beta_version, "Beta-Date": a.date, "Beta-Whatsnew": a.beta_whatsnew})
        envelope = ('<?xml version="1.0" encoding="UTF-8"?>'
                    '<SOAP-ENV:Envelope xmlns:SOAP-ENV="http://schemas.xmlsoap.org/soap/envelope/" '
                    'xmlns:ns1="urn:RegisterService"><SOAP-ENV:Body><ns1:getRecentVersionResponse>'
                    '<return>%s</return></ns1:getRecentVersionResponse></SOAP-ENV:Body></SOAP-ENV:Envelope>'
                    % escape(reply))
        self.answer(200, "text/xml; charset=utf-8", envelope.encode())


WSDL = """<?xml version="1.0" encoding="UTF-8"?>
<definitions name="ProgrammServices" targetNamespace="urn:RegisterService" xmlns:tns="urn:RegisterService"
  xmlns:soap="http://schemas.xmlsoap.org/wsdl/soap/" xmlns:xsd="http://www.w3.org/2001/XMLSchema"
  xmlns="http://schemas.xmlsoap.org/wsdl/">
  <message name="getRecentVersionRequest">
    <part name="username" type="xsd:string"/><part name="password" type="xsd:string"/>
    <part name="Programm" type="xsd:string"/><part name="version" type="xsd:string"/>
  </message>
  <message name="getRecentVersionResponse"><part name="return" type="xsd:string"/></message>
  <portType name="ProgrammServicesPortType">
    <operation name="getRecentVersion">
      <input message="tns:getRecentVersionRequest"/><output message="tns:getRecentVersionResponse"/>
    </operation>
  </portType>
  <binding name="ProgrammServicesBinding" type="tns:ProgrammServicesPortType">
    <soap:binding style="rpc" transport="http://schemas.xmlsoap.org/soap/http"/>
    <operation name="getRecentVersion">
      <soap:operation soapAction="urn:RegisterService#getRecentVersion"/>
      <input><soap:body use="encoded" namespace="urn:RegisterService"
        encodingStyle="http://schemas.xmlsoap.org/soap/encoding/"/></input>
      <output><soap:body use="encoded" namespace="urn:RegisterService"
        encodingStyle="http://schemas.xmlsoap.org/soap/encoding/"/></output>
    </operation>
  </binding>
  <service name="ProgrammServicesService">
    <port name="ProgrammServicesPort" binding="tns:ProgrammServicesBinding">
      <soap:address location="%s"/>
    </port>
  </service>
</definitions>
"""


def main():
    p = argparse.ArgumentParser(description="Stand-in for KV Rolvenda's picture search and update check.")
    p.add_argument("--port", type=int, default=8080, help="port on 127.0.0.1 (0: any free port)")
    p.add_argument("--pictures", help="folder whose pictures are offered (names matched against the item "
                                      "number); without it every search finds one sample picture")
    p.add_argument("--version", default="4.0.0", help='the "Version" the update check reports')
    p.add_argument("--beta-version", default="", help='the "Beta-Version" it reports')
    p.add_argument("--whatsnew", default="https://www.kovantis.example/rolvenda/news.htm")
    p.add_argument("--beta-whatsnew", default="https://www.kovantis.example/rolvenda/beta.htm")
    p.add_argument("--date", default="2026-01-01")
    p.add_argument("--tls-cert", help="PEM certificate: serve HTTPS")
    p.add_argument("--tls-key", help="PEM private key of the certificate")
    p.add_argument("--quiet", action="store_true")
    p.add_argument("--slow", action="store_true",
                   help="pictures trickle at one byte a second, ten addresses per search (a hostile server)")
    args = p.parse_args()

    server = ThreadingHTTPServer(("127.0.0.1", args.port), Handler)
    server.daemon_threads = True
    server.args = args
    server.quiet = args.quiet
    server.pictures = os.path.abspath(args.pictures) if args.pictures else None
    server.scheme = "http"
    if args.tls_cert:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(args.tls_cert, args.tls_key)
        server.socket = context.wrap_socket(server.socket, server_side=True)
        server.scheme = "https"
    base = "%s://127.0.0.1:%d" % (server.scheme, server.server_address[1])
    server.wsdl = WSDL % (base + SERVICE_PATH)
    print("Serving on %s" % base, flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
