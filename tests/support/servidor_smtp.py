#!/usr/bin/python3
"""SMTP sink for the tests and benchmarks: loopback only, every message kept
as a file in a folder, optional STARTTLS or TLS from the first byte with a
self-signed certificate made here (for 127.0.0.1, or for another name),
optional login, optional refused senders and recipients.

Each client connection writes its address into conexiones.txt. Each
message N is written as N.eml (the bytes received) and N.json (the envelope,
the session and the message as read by Python's email package: decoded
subject, headers, and one entry per leaf part with its content type, file
name, text or base64 bytes). Prints "PUERTO <n>" once it listens, then
serves until its standard input closes or it is killed.
"""
import argparse
import asyncio
import base64
import datetime
import email
import email.policy
import ipaddress
import json
import os
import sys
import threading

from aiosmtpd.smtp import SMTP, AuthResult, LoginPassword


def make_certificate(folder, host_name=None):
    from cryptography import x509
    from cryptography.hazmat.primitives import hashes, serialization
    from cryptography.hazmat.primitives.asymmetric import ec
    from cryptography.x509.oid import NameOID

    cert_path = os.path.join(folder, "cert.pem")
    key_path = os.path.join(folder, "key.pem")
    if os.path.exists(cert_path) and os.path.exists(key_path):
        return cert_path, key_path
    key = ec.generate_private_key(ec.SECP256R1())
    name = x509.Name([x509.NameAttribute(NameOID.COMMON_NAME, host_name or "127.0.0.1")])
    alternative = x509.DNSName(host_name) if host_name else x509.IPAddress(ipaddress.ip_address("127.0.0.1"))
    now = datetime.datetime.utcnow()
    cert = (x509.CertificateBuilder()
            .subject_name(name).issuer_name(name)
            .public_key(key.public_key())
            .serial_number(x509.random_serial_number())
            .not_valid_before(now - datetime.timedelta(days=1))
            .not_valid_after(now + datetime.timedelta(days=30))
            .add_extension(x509.SubjectAlternativeName([alternative]), critical=False)
            .add_extension(x509.BasicConstraints(ca=True, path_length=None), critical=True)
            .sign(key, hashes.SHA256()))
    with open(key_path, "wb") as f:
        f.write(key.private_bytes(serialization.Encoding.PEM, serialization.PrivateFormat.PKCS8,
                                  serialization.NoEncryption()))
    with open(cert_path, "wb") as f:
        f.write(cert.public_bytes(serialization.Encoding.PEM))
    return cert_path, key_path


def describe(raw):
    msg = email.message_from_bytes(raw, policy=email.policy.default)
    parts = []
    for part in msg.walk():
        if part.is_multipart():
            parts.append({"tipo": part.get_content_type(), "multiparte": True})
            continue
        payload = part.get_payload(decode=True) or b""
        entry = {"tipo": part.get_content_type(), "multiparte": False,
                 "archivo": part.get_filename() or "", "bytes": base64.b64encode(payload).decode()}
        if part.get_content_maintype() == "text":
            entry["texto"] = payload.decode(part.get_content_charset() or "utf-8", "replace")
        parts.append(entry)
    return {"asunto": str(msg.get("Subject", "")),
            "encabezados": {k: str(v) for k, v in msg.items()},
            "partes": parts}


class CountedSMTP(SMTP):
    """Writes the client's address into "conexiones.txt" of the folder when a
    connection is made, before the greeting goes out (again after STARTTLS,
    on the same address)."""

    def __init__(self, handler, folder, **kwargs):
        super().__init__(handler, **kwargs)
        self.folder = folder

    def connection_made(self, transport):
        peer = transport.get_extra_info("peername") or ("?", 0)
        with open(os.path.join(self.folder, "conexiones.txt"), "a") as f:
            f.write("%s:%s\n" % tuple(peer[:2]))
        super().connection_made(transport)


class Sink:
    def __init__(self, folder, refused, refused_senders, implicit):
        self.folder = folder
        self.implicit = implicit
        self.refused = {r.lower() for r in refused}
        self.refused_senders = {r.lower() for r in refused_senders}
        self.count = 0

    async def handle_MAIL(self, server, session, envelope, address, mail_options):
        if address.lower() in self.refused_senders:
            return "553 5.7.1 Sender address rejected: not owned by user"
        envelope.mail_from = address
        envelope.mail_options.extend(mail_options)
        return "250 OK"

    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if address.lower() in self.refused:
            return "550 5.1.1 Buzon inexistente"
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        self.count += 1
        raw = envelope.original_content or envelope.content
        base = os.path.join(self.folder, "%06d" % self.count)
        with open(base + ".eml.tmp", "wb") as f:
            f.write(raw)
        info = {"remitente": envelope.mail_from, "destinatarios": envelope.rcpt_tos,
                "par": "%s:%s" % tuple(session.peer[:2]), "tls": session.ssl is not None or self.implicit,
                "usuario": session.auth_data.login.decode() if isinstance(session.auth_data, LoginPassword) else ""}
        info.update(describe(raw))
        with open(base + ".json.tmp", "w") as f:
            json.dump(info, f)
        os.rename(base + ".eml.tmp", base + ".eml")
        os.rename(base + ".json.tmp", base + ".json")
        return "250 Message accepted for delivery"


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--carpeta", required=True)
    p.add_argument("--puerto", type=int, default=0)
    p.add_argument("--tls", help="folder of the certificate (made when missing): STARTTLS offered")
    p.add_argument("--nombre-certificado", help="the certificate is for this host name instead of 127.0.0.1")
    p.add_argument("--implicito", action="store_true", help="TLS from the first byte instead of STARTTLS")
    p.add_argument("--usuario", default="")
    p.add_argument("--clave", default="")
    p.add_argument("--sin-tls-para-clave", action="store_true", help="accept a login without TLS")
    p.add_argument("--rechazar", action="append", default=[], help="recipient refused with 550")
    p.add_argument("--rechazar-remitente", action="append", default=[], help="sender refused with 553")
    a = p.parse_args()

    context = None
    if a.tls:
        import ssl
        cert, key = make_certificate(a.tls, a.nombre_certificado)
        context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        context.load_cert_chain(cert, key)

    def authenticator(server, session, envelope, mechanism, auth_data):
        ok = (isinstance(auth_data, LoginPassword) and auth_data.login.decode() == a.usuario
              and auth_data.password.decode() == a.clave)
        return AuthResult(success=ok, handled=False, auth_data=auth_data if ok else None)

    handler = Sink(a.carpeta, a.rechazar, a.rechazar_remitente, a.implicito)
    kwargs = {"hostname": "lupario-sink", "decode_data": False}
    if a.usuario:
        kwargs.update(auth_required=True, authenticator=authenticator,
                      # The session sees no TLS of its own when the socket is wrapped from the start.
                      auth_require_tls=not (a.sin_tls_para_clave or a.implicito))
    else:
        kwargs.update(auth_require_tls=False)
    if context is not None and not a.implicito:
        kwargs["tls_context"] = context

    loop = asyncio.new_event_loop()
    asyncio.set_event_loop(loop)
    server = loop.run_until_complete(loop.create_server(
        lambda: CountedSMTP(handler, a.carpeta, **kwargs), host="127.0.0.1", port=a.puerto,
        ssl=context if a.implicito else None))
    port = server.sockets[0].getsockname()[1]
    sys.stdout.write("PUERTO %d\n" % port)
    sys.stdout.flush()

    def watch_stdin():
        try:
            while sys.stdin.buffer.read(4096):
                pass
        except Exception:
            pass
        loop.call_soon_threadsafe(loop.stop)

    threading.Thread(target=watch_stdin, daemon=True).start()
    try:
        loop.run_forever()
    finally:
        server.close()


if __name__ == "__main__":
    main()
