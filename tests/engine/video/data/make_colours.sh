#!/usr/bin/env bash
# Writes colours.mp4, the committed clip the picture tests decode: four 32x32 frames at four a second,
# red, green, blue and white, each a flat colour so that a decoded pixel can be checked. It is
# committed so that the tests need no encoder; run this only to make it again. Needs the
# libavformat/libavcodec development packages that the engine already builds against.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

cat > "$work/make.c" <<'SRC'
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static void check(int ok, const char* what) {
  if (!ok) { fprintf(stderr, "make_colours: %s failed\n", what); exit(1); }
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
  check(argc == 2, "arguments");
  /* Y, Cb, Cr of red, green, blue and white (BT.601, video range). */
  const int colours[4][3] = {{81, 90, 240}, {145, 54, 34}, {41, 240, 110}, {235, 128, 128}};
  const int fps = 4, frames = 4, size = 32;
  AVFormatContext* format = NULL;
  check(avformat_alloc_output_context2(&format, NULL, NULL, argv[1]) >= 0, "video context");
  const AVCodec* encoder = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
  check(encoder != NULL, "mpeg4 encoder");
  AVStream* stream = avformat_new_stream(format, NULL);
  AVCodecContext* codec = avcodec_alloc_context3(encoder);
  codec->width = size;
  codec->height = size;
  codec->pix_fmt = AV_PIX_FMT_YUV420P;
  codec->time_base = (AVRational){1, fps};
  codec->framerate = (AVRational){fps, 1};
  codec->gop_size = 1;
  /* Near-lossless: the flat colours must survive the encoder. */
  codec->qmin = 1;
  codec->qmax = 2;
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
  for (int i = 0; i < frames; ++i) {
    frame->format = codec->pix_fmt;
    frame->width = size;
    frame->height = size;
    check(av_frame_get_buffer(frame, 0) >= 0, "frame buffer");
    for (int plane = 0; plane < 3; ++plane) {
      int h = plane == 0 ? size : size / 2;
      for (int y = 0; y < h; ++y) memset(frame->data[plane] + y * frame->linesize[plane], colours[i][plane], frame->linesize[plane]);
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
SRC

cc -O1 -o "$work/make" "$work/make.c" $(pkg-config --cflags --libs libavformat libavcodec libavutil)
"$work/make" "$here/colours.mp4"
ls -l "$here/colours.mp4"
