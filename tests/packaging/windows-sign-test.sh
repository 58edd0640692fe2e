#!/usr/bin/env bash
# packaging/windows/sign.sh as a release uses it, on a Windows program and an
# installer: with a key file, and with the key on a PKCS#11 token (SoftHSM as
# the token, the certificate on it or in a file, the PIN in IRG_SIGN_PASS or in
# the URI); signed twice to the same bytes; with an RFC 3161 time stamp from a
# time-stamping server of this test's own on 127.0.0.1, checked against that
# server's certificate. A wrong PIN fails, and no PIN is ever printed.
#   windows-sign-test.sh GUI_EXE CLI_EXE DROP_EXE
set -euo pipefail
gui=$(realpath "$1") cli=$(realpath "$2") drop=$(realpath "$3")
here=$(cd "$(dirname "$0")" && pwd)
sign=$here/../../packaging/windows/sign.sh
module=/usr/lib/softhsm/libsofthsm2.so
for tool in osslsigncode softhsm2-util pkcs11-tool openssl python3; do
    command -v $tool > /dev/null || { echo "skipped: no $tool (scripts/deps.sh installs it)"; exit 77; }
done
[[ -f $module ]] || { echo "skipped: no SoftHSM module"; exit 77; }
work=$(mktemp -d)
server=
trap '[[ -n $server ]] && kill $server; rm -rf "$work"' EXIT
cd "$work"
# The program, and an installer made of the three.
exe=$cli
arch=x64
[[ $(file -b "$cli") == "PE32 "* ]] && arch=x86
bash "$here/../../packaging/windows/build-msi.sh" $arch 1.0.0 "$gui" "$cli" "$drop" msi
msi=$work/msi/irg2008-1.0.0-$arch.msi
failures=0
ok() { echo "ok: $*"; }
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
check() { local what=$1; shift; if "$@"; then ok "$what"; else fail "$what"; fi; }
unset IRG_SIGN_CERT IRG_SIGN_KEY IRG_SIGN_PASS IRG_SIGN_PKCS11_MODULE IRG_SIGN_PKCS11_URI IRG_SIGN_TSA
export SOURCE_DATE_EPOCH=1800000000
# The time-stamping server is local: no proxy of the environment in between.
unset http_proxy HTTP_PROXY https_proxy HTTPS_PROXY all_proxy ALL_PROXY

# A code-signing certificate; its key on a fresh token, the certificate too.
openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=irg2008 test signing" \
    -addext extendedKeyUsage=codeSigning -keyout key.pem -out cert.pem 2> /dev/null
pin=20080101
printf 'directories.tokendir = %s/tokens\nobjectstore.backend = file\nlog.level = ERROR\n' "$work" > softhsm2.conf
mkdir tokens
export SOFTHSM2_CONF=$work/softhsm2.conf
softhsm2-util --init-token --free --label irg2008-test --pin $pin --so-pin 87654321 > /dev/null
openssl pkcs8 -topk8 -nocrypt -in key.pem -out key.p8
softhsm2-util --import key.p8 --token irg2008-test --label signing --id 01 --pin $pin > /dev/null
openssl x509 -in cert.pem -outform der -out cert.der
pkcs11-tool --module $module --token-label irg2008-test --login --pin $pin \
    --write-object cert.der --type cert --id 01 --label signing > /dev/null 2>&1
rm key.pem key.p8 # the key is on the token only from here on
# Another certificate, with its key in a file.
openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=irg2008 test file key" \
    -addext extendedKeyUsage=codeSigning -keyout filekey.pem -out filecert.pem 2> /dev/null
uri="pkcs11:token=irg2008-test;object=signing;type=private"

verified() { # file CA [osslsigncode verify options]: a signature that verifies against CA
    local said f=$1 ca=$2
    shift 2
    said=$(osslsigncode verify -CAfile "$ca" "$@" -in "$f" 2>&1) && [[ $said == *Succeeded* ]]
}
# signed NAME [VAR=value...]: copies of the program and the installer signed
# with those settings into NAME/, and sign.sh's output in NAME/said.
signed() {
    local name=$1
    shift
    mkdir -p "$name"
    cp "$exe" "$name/program.exe"
    cp "$msi" "$name/installer.msi"
    env "$@" bash "$sign" "$name/program.exe" "$name/installer.msi" > "$name/said" 2>&1
}

check "a key file: signs" signed file IRG_SIGN_CERT=filecert.pem IRG_SIGN_KEY=filekey.pem
check "a token, the PIN in IRG_SIGN_PASS, the certificate on the token: signs" \
    signed token IRG_SIGN_PKCS11_MODULE=$module IRG_SIGN_PKCS11_URI="$uri" IRG_SIGN_PASS=$pin
check "a token, again: signs" \
    signed token2 IRG_SIGN_PKCS11_MODULE=$module IRG_SIGN_PKCS11_URI="$uri" IRG_SIGN_PASS=$pin
check "a token, the PIN in the URI, the certificate in IRG_SIGN_CERT: signs" \
    signed uripin IRG_SIGN_PKCS11_MODULE=$module IRG_SIGN_PKCS11_URI="$uri;pin-value=$pin" IRG_SIGN_CERT=cert.pem
for f in program.exe installer.msi; do
    check "key file: $f verifies" verified file/$f filecert.pem
    check "token: $f verifies" verified token/$f cert.pem
    check "PIN in the URI: $f verifies" verified uripin/$f cert.pem
    check "token: $f signed twice is the same bytes" cmp -s token/$f token2/$f
    check "token: $f is not verified by another certificate" eval '! verified token/$f filecert.pem'
done
check "token and URI PIN: the same signature" cmp -s token/program.exe uripin/program.exe

check "a wrong PIN: fails" eval '! signed wrongpin IRG_SIGN_PKCS11_MODULE=$module IRG_SIGN_PKCS11_URI="$uri" IRG_SIGN_PASS=11112222'
check "a wrong PIN: the program is left as it was" cmp -s wrongpin/program.exe "$exe"
check "a token without its module: refused" eval '! signed nomodule IRG_SIGN_PKCS11_URI="$uri" IRG_SIGN_PASS=$pin'
check "the refusal names the module's variable" grep -q IRG_SIGN_PKCS11_MODULE nomodule/said
check "no PIN in anything sign.sh printed" eval '! cat */said | grep -qe "$pin" -e 11112222'

# The time-stamping server: openssl ts -reply behind a few lines of
# http.server, with a certificate of its own for time stamps only.
openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=irg2008 test time stamps" \
    -addext "extendedKeyUsage=critical,timeStamping" -keyout tsakey.pem -out tsa.pem 2> /dev/null
cat > tsa.cnf << EOF
[ tsa ]
default_tsa = here
[ here ]
dir = $work
serial = $work/tsaserial
signer_cert = $work/tsa.pem
signer_key = $work/tsakey.pem
signer_digest = sha256
default_policy = 1.3.6.1.4.1.99999.1
digests = sha1, sha256, sha384, sha512
accuracy = secs:1
ess_cert_id_alg = sha256
EOF
echo 01 > tsaserial
cat > tsa.py << 'EOF'
import http.server, subprocess, sys
class Stamp(http.server.BaseHTTPRequestHandler):
    def do_POST(self):
        query = self.rfile.read(int(self.headers["Content-Length"]))
        reply = subprocess.run(["openssl", "ts", "-reply", "-config", sys.argv[1], "-queryfile", "/dev/stdin",
                                "-out", "/dev/stdout"], input=query, capture_output=True, check=True).stdout
        self.send_response(200)
        self.send_header("Content-Type", "application/timestamp-reply")
        self.send_header("Content-Length", str(len(reply)))
        self.end_headers()
        self.wfile.write(reply)
    def log_message(self, *args):
        pass
server = http.server.HTTPServer(("127.0.0.1", 0), Stamp)
print(server.server_port, flush=True)
server.serve_forever()
EOF
python3 tsa.py tsa.cnf > tsa.port &
server=$!
for _ in $(seq 50); do [[ -s tsa.port ]] && break; sleep 0.1; done
tsa=http://127.0.0.1:$(cat tsa.port)/
check "a token and a time-stamping server: signs" \
    signed stamped IRG_SIGN_PKCS11_MODULE=$module IRG_SIGN_PKCS11_URI="$uri" IRG_SIGN_PASS=$pin IRG_SIGN_TSA=$tsa
for f in program.exe installer.msi; do
    check "time-stamped: $f verifies, its stamp against the server's certificate" \
        verified stamped/$f cert.pem -TSA-CAfile tsa.pem
    check "time-stamped: $f carries the stamp" eval 'osslsigncode verify -CAfile cert.pem -TSA-CAfile tsa.pem -in stamped/$f 2>&1 |
        grep -qi "irg2008 test time stamps"'
done
check "no time-stamping server there: fails" eval '! signed nostamp IRG_SIGN_CERT=filecert.pem IRG_SIGN_KEY=filekey.pem \
    IRG_SIGN_TSA=http://127.0.0.1:9/'

[[ $failures -eq 0 ]] || { echo "$failures failed" >&2; exit 1; }
