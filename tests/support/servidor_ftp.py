#!/usr/bin/python3
"""FTP server for the tests and benchmarks: loopback only, a temporary root,
one user with full rights and one read-only user, optional explicit TLS with a
self-signed certificate made here, optional data-rate limit.

Prints "PUERTO <n>" once it listens, then serves until its standard input
closes (so it never outlives the program that started it) or it is killed.
"""
import argparse
import datetime
import ipaddress
import logging
import os
import sys
import threading

if "--tls" not in sys.argv:
    # pyftpdlib loads pyOpenSSL when it can, which takes most of its start-up.
    sys.modules["OpenSSL"] = None

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler, ThrottledDTPHandler
from pyftpdlib.servers import FTPServer


def make_certificate(folder):
    from cryptography import x509
    from cryptography.hazmat.primitives import hashes, serialization
    from cryptography.hazmat.primitives.asymmetric import ec
    from cryptography.x509.oid import NameOID

    cert_path = os.path.join(folder, "cert.pem")
    key_path = os.path.join(folder, "key.pem")
    if os.path.exists(cert_path) and os.path.exists(key_path):
        return cert_path, key_path
    key = ec.generate_private_key(ec.SECP256R1())
    name = x509.Name([x509.NameAttribute(NameOID.COMMON_NAME, "127.0.0.1")])
    now = datetime.datetime.utcnow()
    cert = (x509.CertificateBuilder()
            .subject_name(name).issuer_name(name)
            .public_key(key.public_key())
            .serial_number(x509.random_serial_number())
            .not_valid_before(now - datetime.timedelta(days=1))
            .not_valid_after(now + datetime.timedelta(days=30))
            .add_extension(x509.SubjectAlternativeName([x509.IPAddress(ipaddress.ip_address("127.0.0.1"))]),
                           critical=False)
            .add_extension(x509.BasicConstraints(ca=True, path_length=None), critical=True)
            .sign(key, hashes.SHA256()))
    with open(key_path, "wb") as f:
        f.write(key.private_bytes(serialization.Encoding.PEM, serialization.PrivateFormat.PKCS8,
                                  serialization.NoEncryption()))
    with open(cert_path, "wb") as f:
        f.write(cert.public_bytes(serialization.Encoding.PEM))
    return cert_path, key_path


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--raiz", required=True)
    p.add_argument("--usuario", default="prueba")
    p.add_argument("--clave", default="secreta")
    p.add_argument("--lector", default="lector", help="read-only user, same password")
    p.add_argument("--puerto", type=int, default=0)
    p.add_argument("--tls", help="folder of the certificate (made when missing); TLS then required")
    p.add_argument("--limite", type=int, default=0, help="bytes per second on data connections")
    a = p.parse_args()

    logging.basicConfig(level=logging.WARNING)
    authorizer = DummyAuthorizer()
    authorizer.add_user(a.usuario, a.clave, a.raiz, perm="elradfmwMT")
    authorizer.add_user(a.lector, a.clave, a.raiz, perm="elr")

    if a.tls:
        from pyftpdlib.handlers import TLS_DTPHandler, TLS_FTPHandler

        class DatosTls(TLS_DTPHandler):
            # Clients may start the data connection's handshake before the
            # transfer command; wait for the command instead of hanging up.
            def readable(self):
                if self._ssl_accepting or self._ssl_want_read:
                    return True
                if not self.receive and not self._initialized:
                    return False
                return super().readable()

        handler = TLS_FTPHandler
        handler.dtp_handler = DatosTls
        handler.certfile, handler.keyfile = make_certificate(a.tls)
        handler.tls_control_required = True
        handler.tls_data_required = True
        # Clients resume the control connection's TLS session on data connections
        # (some servers insist on it); that needs a session id context.
        handler.ssl_context = handler.get_ssl_context()
        handler.ssl_context.set_session_id(b"lupario-pruebas")
    else:
        handler = FTPHandler
    handler.authorizer = authorizer
    handler.auth_failed_timeout = 0
    handler.masquerade_address = None
    handler.permit_foreign_addresses = False
    if a.limite > 0:
        dtp = ThrottledDTPHandler
        dtp.read_limit = a.limite
        dtp.write_limit = a.limite
        handler.dtp_handler = dtp

    server = FTPServer(("127.0.0.1", a.puerto), handler)
    print("PUERTO %d" % server.address[1], flush=True)

    def watch_stdin():
        try:
            while sys.stdin.buffer.read(4096):
                pass
        finally:
            os._exit(0)

    threading.Thread(target=watch_stdin, daemon=True).start()
    server.serve_forever(handle_exit=False)


if __name__ == "__main__":
    main()
