#!/usr/bin/env python3
"""A small internet-radio server on 127.0.0.1 for the decoder's radio tests.

Serves one MP3 file (a tone made with lame) in the ways stations and web servers do, and in the
ways broken or hostile ones do. Started and stopped by scripts/test.d/41-wine-radio by its pid.

  radio_server.py MP3 PORT_FILE LOG_FILE

Binds to a free port on 127.0.0.1, writes the port to PORT_FILE, and appends one line per
request to LOG_FILE: "<path> range=<Range header> icy=<Icy-MetaData header>".
"""
import os
import socket
import sys
import threading
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

MP3 = open(sys.argv[1], 'rb').read()
PORT_FILE, LOG_FILE = sys.argv[2], sys.argv[3]
RATE = 16000          # bytes per second of 128 kbit/s
METAINT = 8192
BURST = RATE * 2      # what a station sends at once to a new listener
TITLE_EVERY = RATE * 2  # a new title every two seconds of audio
TITLES = ['Sonarelle Radio - First Tone', 'Sonarelle Radio - Second Tone',
          'Sonarelle Radio - Third Tone']
log_lock = threading.Lock()
counts = {}


def log(path, headers):
    with log_lock:
        counts[path] = counts.get(path, 0) + 1
        with open(LOG_FILE, 'a') as f:
            f.write('%s range=%s icy=%s\n' % (path, headers.get('Range', '-'),
                                              headers.get('Icy-MetaData', '-')))


def audio_bytes():
    """The file's frames end to end, forever (lame's frames are whole: the loop joins frames)."""
    start = 0
    if MP3[:3] == b'ID3':
        s = MP3[6:10]
        start = 10 + ((s[0] << 21) | (s[1] << 14) | (s[2] << 7) | s[3])
    body = MP3[start:]
    while True:
        yield body


def meta_block(title):
    text = ("StreamTitle='%s';" % title).encode('utf-8')
    n = (len(text) + 15) // 16
    return bytes([n]) + text + b'\0' * (n * 16 - len(text))


class Handler(BaseHTTPRequestHandler):
    protocol_version = 'HTTP/1.0'

    def log_message(self, *args):
        pass

    def stream(self, stall_at=None, stall_s=0, drop_at=None, lie=False, paced=True, limit=None):
        """An endless ICY stream; `stall_at`/`drop_at` in audio bytes sent."""
        icy = self.headers.get('Icy-MetaData') == '1'
        self.send_response(200)
        self.send_header('Content-Type', 'audio/mpeg')
        self.send_header('icy-name', 'Sonarelle Test Radio')
        if icy:
            self.send_header('icy-metaint', str(METAINT))
        self.end_headers()
        sent = 0            # audio bytes
        to_meta = METAINT
        t0 = time.monotonic()
        stalled = False
        source = audio_bytes()
        chunk = b''
        while limit is None or sent < limit:
            if not chunk:
                chunk = next(source)
            if drop_at is not None and sent >= drop_at:
                self.connection.shutdown(socket.SHUT_RDWR)
                return
            if stall_at is not None and sent >= stall_at and not stalled:
                stalled = True
                time.sleep(stall_s)
                t0 += stall_s
            n = min(len(chunk), to_meta if icy else 4096, 4096)
            piece, chunk = chunk[:n], chunk[n:]
            out = piece
            to_meta -= n if icy else 0
            if icy and to_meta == 0:
                to_meta = METAINT
                if lie:
                    out += bytes([255])  # says 4080 bytes of metadata follow: audio follows
                else:
                    title = TITLES[(sent // TITLE_EVERY) % len(TITLES)]
                    out += meta_block(title)
            self.wfile.write(out)
            sent += n
            if paced and sent > BURST:
                ahead = (sent - BURST) / RATE - (time.monotonic() - t0)
                if ahead > 0:
                    time.sleep(ahead)

    def file(self):
        size = len(MP3)
        rng = self.headers.get('Range')
        start = 0
        if rng and rng.startswith('bytes=') and rng[6:].rstrip('-').isdigit():
            start = int(rng[6:].rstrip('-'))
            self.send_response(206)
            self.send_header('Content-Range', 'bytes %d-%d/%d' % (start, size - 1, size))
        else:
            self.send_response(200)
        self.send_header('Content-Type', 'audio/mpeg')
        self.send_header('Accept-Ranges', 'bytes')
        self.send_header('Content-Length', str(size - start))
        self.end_headers()
        body = MP3[start:]
        if self.path == '/file-drop.mp3' and start == 0:
            self.wfile.write(body[:len(body) // 2])  # half, then the line breaks
            self.wfile.flush()
            self.connection.shutdown(socket.SHUT_RDWR)
            return
        self.wfile.write(body)

    def do_GET(self):
        log(self.path, self.headers)
        p = self.path
        port = self.server.server_address[1]
        try:
            if p == '/live.mp3':
                self.stream()
            elif p == '/flood.mp3':
                self.stream(paced=False)
            elif p == '/stall.mp3':
                self.stream(stall_at=BURST + RATE * 2, stall_s=4)
            elif p == '/drop.mp3':
                # The first listener is cut off after four seconds; later ones stay.
                self.stream(drop_at=BURST + RATE * 2 if counts[p] == 1 else None)
            elif p == '/gone.mp3':
                if counts[p] == 1:
                    self.stream(drop_at=BURST + RATE)
                else:
                    self.send_error(503)
            elif p == '/lying.mp3':
                self.stream(lie=True)
            elif p in ('/file.mp3', '/file-drop.mp3'):
                self.file()
            elif p in ('/loop-a.mp3', '/loop-b.mp3'):
                self.send_response(302)
                self.send_header('Location', '/loop-b.mp3' if p == '/loop-a.mp3' else '/loop-a.mp3')
                self.send_header('Content-Length', '0')
                self.end_headers()
            elif p == '/hang.mp3':
                time.sleep(60)
            elif p == '/station.pls':
                # The first entry is a closed port of the loopback: refused at once.
                body = ('[playlist]\nNumberOfEntries=2\nFile1=http://127.0.0.1:%d/none.mp3\n'
                        'File2=http://127.0.0.1:%d/live.mp3\nVersion=2\n' % (dead_port, port)).encode()
                self.send_response(200)
                self.send_header('Content-Type', 'audio/x-scpls')
                self.send_header('Content-Length', str(len(body)))
                self.end_headers()
                self.wfile.write(body)
            else:
                self.send_error(404)
        except (BrokenPipeError, ConnectionResetError, OSError):
            pass


# A port that refuses: bound, never listened on, held for the server's life.
dead = socket.socket()
dead.bind(('127.0.0.1', 0))
dead_port = dead.getsockname()[1]

server = ThreadingHTTPServer(('127.0.0.1', 0), Handler)
server.daemon_threads = True
with open(PORT_FILE + '.tmp', 'w') as f:
    f.write(str(server.server_address[1]))
os.rename(PORT_FILE + '.tmp', PORT_FILE)
server.serve_forever()
