#!/usr/bin/env python3
"""Generates the sample creatives the local promotional-ad server serves, and its catalogue.

Standard library only for the pictures and pages; the looping videos are encoded by a small C program
built against the libavformat/libavcodec development packages the engine already needs (cc and
pkg-config must be on the path). Everything written is the same on every run, so the committed files
change only when this script does. Run from anywhere:

    python3 tools/promo_server/make_creatives.py

Writes into tools/promo_server/creatives/:
  catalogue.json            the promoted apps and the file of each of their creatives
  <app>-banner.png          320x50 banner image; <app>-banner-large.png the 728x90 one for big screens
  <app>-interstitial.png    540x960 full-screen image
  <app>-rewarded.mp4        a 2-second portrait video that loops back to its first frame
  <app>-square.mp4          a 2-second square video for the menus' promotional square
  banner.html, interstitial.html, rewarded.html
                            the host pages; the game's desktop stand-in shows the creative itself and
                            never runs a page, and the pages hold no script
"""

import json
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "creatives")

# The maker's other games the sample queue promotes. "ownImpression": the server gives the app an
# impression address of its own; the others are counted through display events. "alternative": an
# address opened instead of the store.
APPS = [
    {"id": "com.velmora.tinytanks", "slug": "tinytanks", "name": "Tiny Tanks", "type": "game",
     "page": "tinytanks-main", "ownImpression": True, "alternative": "",
     "colours": ((46, 125, 50), (200, 230, 120), (255, 255, 255))},
    {"id": "com.velmora.bubblegarden", "slug": "bubblegarden", "name": "Bubble Garden", "type": "game",
     "page": "bubblegarden-main", "ownImpression": False, "alternative": "",
     "colours": ((106, 27, 154), (240, 160, 220), (255, 255, 255))},
    {"id": "com.velmora.skyhopper", "slug": "skyhopper", "name": "Sky Hopper", "type": "game",
     "page": "skyhopper-main", "ownImpression": False,
     "alternative": "https://skyhopper.velmora.example/play",
     "colours": ((21, 101, 192), (255, 213, 79), (255, 255, 255))},
]

# A 5x7 capital font, rows top down, for the names on the pictures.
FONT = {
    "A": ["01110", "10001", "10001", "11111", "10001", "10001", "10001"],
    "B": ["11110", "10001", "10001", "11110", "10001", "10001", "11110"],
    "C": ["01110", "10001", "10000", "10000", "10000", "10001", "01110"],
    "D": ["11110", "10001", "10001", "10001", "10001", "10001", "11110"],
    "E": ["11111", "10000", "10000", "11110", "10000", "10000", "11111"],
    "G": ["01110", "10001", "10000", "10111", "10001", "10001", "01111"],
    "H": ["10001", "10001", "10001", "11111", "10001", "10001", "10001"],
    "I": ["01110", "00100", "00100", "00100", "00100", "00100", "01110"],
    "K": ["10001", "10010", "10100", "11000", "10100", "10010", "10001"],
    "L": ["10000", "10000", "10000", "10000", "10000", "10000", "11111"],
    "M": ["10001", "11011", "10101", "10101", "10001", "10001", "10001"],
    "N": ["10001", "11001", "10101", "10011", "10001", "10001", "10001"],
    "O": ["01110", "10001", "10001", "10001", "10001", "10001", "01110"],
    "P": ["11110", "10001", "10001", "11110", "10000", "10000", "10000"],
    "R": ["11110", "10001", "10001", "11110", "10100", "10010", "10001"],
    "S": ["01111", "10000", "10000", "01110", "00001", "00001", "11110"],
    "T": ["11111", "00100", "00100", "00100", "00100", "00100", "00100"],
    "U": ["10001", "10001", "10001", "10001", "10001", "10001", "01110"],
    "W": ["10001", "10001", "10001", "10101", "10101", "10101", "01010"],
    "Y": ["10001", "10001", "01010", "00100", "00100", "00100", "00100"],
    "!": ["00100", "00100", "00100", "00100", "00100", "00000", "00100"],
    " ": ["00000"] * 7,
}
# Every name must be drawable: a letter missing here would leave a gap in a picture.
assert all(set(text.upper()) <= set(FONT) for text in [app["name"] for app in APPS] + ["Play"])


class Canvas:
    """An RGB raster addressed from the top-left corner, as PNG rows are stored."""

    def __init__(self, width, height, colour):
        self.width = width
        self.height = height
        self.pixels = bytearray(bytes(colour) * (width * height))

    def fill(self, x0, y0, w, h, colour):
        for y in range(max(y0, 0), min(y0 + h, self.height)):
            row = (y * self.width + max(x0, 0)) * 3
            count = min(x0 + w, self.width) - max(x0, 0)
            if count > 0:
                self.pixels[row:row + count * 3] = bytes(colour) * count

    def disc(self, cx, cy, r, colour):
        for y in range(cy - r, cy + r + 1):
            for x in range(cx - r, cx + r + 1):
                if (x - cx) ** 2 + (y - cy) ** 2 <= r * r and 0 <= x < self.width and 0 <= y < self.height:
                    i = (y * self.width + x) * 3
                    self.pixels[i:i + 3] = bytes(colour)

    def vertical_gradient(self, top, bottom):
        for y in range(self.height):
            t = y / max(self.height - 1, 1)
            colour = tuple(round(a + (b - a) * t) for a, b in zip(top, bottom))
            self.fill(0, y, self.width, 1, colour)

    def text(self, message, cx, cy, scale, colour):
        """Centred on (cx, cy)."""
        width = len(message) * 6 * scale - scale
        x = cx - width // 2
        y = cy - 7 * scale // 2
        for letter in message.upper():
            for row, bits in enumerate(FONT.get(letter, FONT[" "])):
                for column, bit in enumerate(bits):
                    if bit == "1":
                        self.fill(x + column * scale, y + row * scale, scale, scale, colour)
            x += 6 * scale

    def png(self):
        stride = self.width * 3
        raw = b"".join(b"\x00" + bytes(self.pixels[y * stride:(y + 1) * stride]) for y in range(self.height))

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

        header = struct.pack(">IIBBBBB", self.width, self.height, 8, 2, 0, 0, 0)
        return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) +
                chunk(b"IEND", b""))


def banner(app, width, height):
    dark, light, ink = app["colours"]
    canvas = Canvas(width, height, dark)
    canvas.fill(0, height - max(height // 10, 2), width, max(height // 10, 2), light)
    canvas.disc(height // 2, height // 2, height * 3 // 8, light)
    scale = max(height // 14, 2)
    canvas.text(app["name"], width // 2 + height // 4, height // 2, scale, ink)
    return canvas.png()


def interstitial(app):
    dark, light, ink = app["colours"]
    canvas = Canvas(540, 960, dark)
    canvas.vertical_gradient(dark, light)
    canvas.disc(270, 380, 150, light)
    canvas.disc(270, 380, 110, dark)
    canvas.text(app["name"], 270, 640, min(8, 500 // (6 * len(app["name"]))), ink)
    canvas.fill(120, 760, 300, 90, ink)
    canvas.text("PLAY", 270, 805, 6, dark)
    return canvas.png()


PAGE = """<!DOCTYPE html>
<html>
<head><meta charset="utf-8"><title>{title}</title></head>
<body style="margin:0;background:#000">
<!-- The web view puts the downloaded creative's path in place of the marker. -->
<{tag} src="$asset_path_0$" style="width:100%;height:100%;object-fit:contain"{extra}></{tag}>
</body>
</html>
"""

# The looping video: a dark field with a light block that runs round the picture and is back at its
# start on the last frame, so the loop point shows no jump. Arguments: output, width, height, fps,
# frames, then the dark and light colours as Y Cb Cr triples.
ENCODER = r"""
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static void check(int ok, const char* what) {
  if (!ok) { fprintf(stderr, "make_creatives: %s failed\n", what); exit(1); }
}

static void drain(AVCodecContext* codec, AVFormatContext* format, AVStream* stream, AVFrame* frame) {
  check(avcodec_send_frame(codec, frame) >= 0, "send frame");
  AVPacket* packet = av_packet_alloc();
  while (avcodec_receive_packet(codec, packet) >= 0) {
    if (packet->duration <= 0) packet->duration = 1;
    av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
    packet->stream_index = stream->index;
    check(av_interleaved_write_frame(format, packet) >= 0, "write packet");
  }
  av_packet_free(&packet);
}

int main(int argc, char** argv) {
  check(argc == 12, "arguments");
  const int width = atoi(argv[2]), height = atoi(argv[3]), fps = atoi(argv[4]), frames = atoi(argv[5]);
  const int dark[3] = {atoi(argv[6]), atoi(argv[7]), atoi(argv[8])};
  const int light[3] = {atoi(argv[9]), atoi(argv[10]), atoi(argv[11])};
  AVFormatContext* format = NULL;
  check(avformat_alloc_output_context2(&format, NULL, NULL, argv[1]) >= 0, "video context");
  const AVCodec* encoder = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
  check(encoder != NULL, "mpeg4 encoder");
  AVStream* stream = avformat_new_stream(format, NULL);
  AVCodecContext* codec = avcodec_alloc_context3(encoder);
  codec->width = width;
  codec->height = height;
  codec->pix_fmt = AV_PIX_FMT_YUV420P;
  codec->time_base = (AVRational){1, fps};
  codec->framerate = (AVRational){fps, 1};
  codec->gop_size = 4;
  codec->qmin = 2;
  codec->qmax = 6;
  codec->flags |= AV_CODEC_FLAG_BITEXACT;
  format->flags |= AVFMT_FLAG_BITEXACT;
  if (format->oformat->flags & AVFMT_GLOBALHEADER) codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  check(avcodec_open2(codec, encoder, NULL) >= 0, "open mpeg4");
  avcodec_parameters_from_context(stream->codecpar, codec);
  stream->time_base = codec->time_base;
  check(avio_open(&format->pb, argv[1], AVIO_FLAG_WRITE) >= 0, "open file");
  AVDictionary* options = NULL;
  av_dict_set(&options, "movflags", "faststart", 0);
  check(avformat_write_header(format, &options) >= 0, "header");
  av_dict_free(&options);
  AVFrame* frame = av_frame_alloc();
  const int block = (width < height ? width : height) / 3 / 2 * 2;
  const int travelX = width - block, travelY = height - block;
  const int perimeter = 2 * (travelX + travelY);
  for (int i = 0; i < frames; ++i) {
    frame->format = codec->pix_fmt;
    frame->width = width;
    frame->height = height;
    check(av_frame_get_buffer(frame, 0) >= 0, "frame buffer");
    /* Where along the path round the picture the block is; frame `frames` would be frame 0 again. */
    int along = perimeter * i / frames, bx, by;
    if (along < travelX) { bx = along; by = 0; }
    else if (along < travelX + travelY) { bx = travelX; by = along - travelX; }
    else if (along < 2 * travelX + travelY) { bx = travelX - (along - travelX - travelY); by = travelY; }
    else { bx = 0; by = travelY - (along - 2 * travelX - travelY); }
    for (int plane = 0; plane < 3; ++plane) {
      const int shift = plane == 0 ? 0 : 1, h = height >> shift, w = width >> shift;
      for (int y = 0; y < h; ++y) {
        unsigned char* row = frame->data[plane] + y * frame->linesize[plane];
        for (int x = 0; x < w; ++x) {
          const int inside = (x << shift) >= bx && (x << shift) < bx + block && (y << shift) >= by && (y << shift) < by + block;
          row[x] = (unsigned char)(inside ? light[plane] : dark[plane]);
        }
      }
    }
    frame->pts = i;
    drain(codec, format, stream, frame);
    av_frame_unref(frame);
  }
  drain(codec, format, stream, NULL);
  av_write_trailer(format);
  avio_closep(&format->pb);
  av_frame_free(&frame);
  avcodec_free_context(&codec);
  avformat_free_context(format);
  return 0;
}
"""


def ycbcr(rgb):
    """BT.601, video range."""
    r, g, b = rgb
    y = 16 + (65.481 * r + 128.553 * g + 24.966 * b) / 255
    cb = 128 + (-37.797 * r - 74.203 * g + 112.0 * b) / 255
    cr = 128 + (112.0 * r - 93.786 * g - 18.214 * b) / 255
    return [str(round(v)) for v in (y, cb, cr)]


def build_encoder(work):
    source = os.path.join(work, "encode.c")
    program = os.path.join(work, "encode")
    with open(source, "w") as f:
        f.write(ENCODER)
    flags = subprocess.run(["pkg-config", "--cflags", "--libs", "libavformat", "libavcodec", "libavutil"],
                           check=True, capture_output=True, text=True).stdout.split()
    subprocess.run(["cc", "-O1", "-o", program, source] + flags, check=True)
    return program


def video(encoder, path, app, width, height):
    dark, light, _ = app["colours"]
    subprocess.run([encoder, path, str(width), str(height), "8", "16"] + ycbcr(dark) + ycbcr(light), check=True)


def write(name, data):
    mode = "wb" if isinstance(data, bytes) else "w"
    with open(os.path.join(OUT, name), mode) as f:
        f.write(data)


def main():
    if shutil.which("cc") is None or shutil.which("pkg-config") is None:
        sys.exit("make_creatives: needs cc and pkg-config with the libavformat/libavcodec development files")
    os.makedirs(OUT, exist_ok=True)
    catalogue = {"storeWebHost": "apps.store.example", "apps": []}
    with tempfile.TemporaryDirectory() as work:
        encoder = build_encoder(work)
        for app in APPS:
            slug = app["slug"]
            write(slug + "-banner.png", banner(app, 320, 50))
            write(slug + "-banner-large.png", banner(app, 728, 90))
            write(slug + "-interstitial.png", interstitial(app))
            video(encoder, os.path.join(OUT, slug + "-rewarded.mp4"), app, 96, 160)
            video(encoder, os.path.join(OUT, slug + "-square.mp4"), app, 96, 96)
            catalogue["apps"].append({
                "appId": app["id"],
                "name": app["name"],
                "type": app["type"],
                "storePageId": app["page"],
                "ownImpression": app["ownImpression"],
                "alternativeClickUrl": app["alternative"],
                "banner": {"standard": slug + "-banner.png", "large": slug + "-banner-large.png"},
                "interstitial": {"html": "interstitial.html", "creative": slug + "-interstitial.png"},
                "rewarded": {"html": "rewarded.html", "creative": slug + "-rewarded.mp4"},
                "square": {"creative": slug + "-square.mp4"},
            })
    write("banner.html", PAGE.format(title="Banner", tag="img", extra=""))
    write("interstitial.html", PAGE.format(title="Interstitial", tag="img", extra=""))
    write("rewarded.html", PAGE.format(title="Rewarded", tag="video", extra=" autoplay muted"))
    write("catalogue.json", json.dumps(catalogue, indent=2) + "\n")


if __name__ == "__main__":
    main()
