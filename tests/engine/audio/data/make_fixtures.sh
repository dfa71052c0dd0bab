#!/usr/bin/env bash
# Writes the committed test clips: a half-second OGG tone and a one-second silent video.
# They are committed so that the tests need no encoder; run this only to make them again.
# Needs the libavformat/libavcodec development packages that the engine already builds against.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

cat > "$work/make.c" <<'SRC'
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static void check(int ok, const char* what) {
  if (!ok) { fprintf(stderr, "make_fixtures: %s failed\n", what); exit(1); }
}

static void drain(AVCodecContext* codec, AVFormatContext* format, AVStream* stream, AVFrame* frame) {
  check(avcodec_send_frame(codec, frame) >= 0, "send frame");
  AVPacket* packet = av_packet_alloc();
  while (avcodec_receive_packet(codec, packet) >= 0) {
    // Without it the container leaves the last picture out of the length.
    if (packet->duration <= 0 && codec->codec_type == AVMEDIA_TYPE_VIDEO) packet->duration = 1;
    av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
    packet->stream_index = stream->index;
    check(av_interleaved_write_frame(format, packet) >= 0, "write packet");
  }
  av_packet_free(&packet);
}

static void write_tone(const char* path) {
  const int rate = 8000, frames = rate / 2;
  AVFormatContext* format = NULL;
  check(avformat_alloc_output_context2(&format, NULL, "ogg", path) >= 0, "ogg context");
  const AVCodec* encoder = avcodec_find_encoder_by_name("libvorbis");
  check(encoder != NULL, "vorbis encoder");
  AVStream* stream = avformat_new_stream(format, NULL);
  AVCodecContext* codec = avcodec_alloc_context3(encoder);
  codec->sample_rate = rate;
  codec->sample_fmt = AV_SAMPLE_FMT_FLTP;
  av_channel_layout_default(&codec->ch_layout, 1);
  codec->time_base = (AVRational){1, rate};
  codec->bit_rate = 32000;
  if (format->oformat->flags & AVFMT_GLOBALHEADER) codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  check(avcodec_open2(codec, encoder, NULL) >= 0, "open vorbis");
  avcodec_parameters_from_context(stream->codecpar, codec);
  stream->time_base = codec->time_base;
  check(avio_open(&format->pb, path, AVIO_FLAG_WRITE) >= 0, "open file");
  check(avformat_write_header(format, NULL) >= 0, "header");
  AVFrame* frame = av_frame_alloc();
  int done = 0;
  while (done < frames) {
    int n = codec->frame_size > 0 ? codec->frame_size : 1024;
    if (n > frames - done) n = frames - done;
    frame->nb_samples = n;
    frame->format = codec->sample_fmt;
    av_channel_layout_copy(&frame->ch_layout, &codec->ch_layout);
    frame->sample_rate = rate;
    check(av_frame_get_buffer(frame, 0) >= 0, "frame buffer");
    float* out = (float*)frame->data[0];
    for (int i = 0; i < n; ++i) out[i] = 0.5f * sinf(2.0f * 3.14159265f * 440.0f * (float)(done + i) / rate);
    frame->pts = done;
    drain(codec, format, stream, frame);
    av_frame_unref(frame);
    done += n;
  }
  drain(codec, format, stream, NULL);
  av_write_trailer(format);
  avio_closep(&format->pb);
  av_frame_free(&frame);
  avcodec_free_context(&codec);
  avformat_free_context(format);
}

static void write_video(const char* path) {
  const int fps = 10, frames = 10, size = 16;
  AVFormatContext* format = NULL;
  check(avformat_alloc_output_context2(&format, NULL, NULL, path) >= 0, "video context");
  const AVCodec* encoder = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
  check(encoder != NULL, "mpeg4 encoder");
  AVStream* stream = avformat_new_stream(format, NULL);
  AVCodecContext* codec = avcodec_alloc_context3(encoder);
  codec->width = size;
  codec->height = size;
  codec->pix_fmt = AV_PIX_FMT_YUV420P;
  codec->time_base = (AVRational){1, fps};
  codec->framerate = (AVRational){fps, 1};
  codec->gop_size = 10;
  if (format->oformat->flags & AVFMT_GLOBALHEADER) codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  check(avcodec_open2(codec, encoder, NULL) >= 0, "open mpeg4");
  avcodec_parameters_from_context(stream->codecpar, codec);
  stream->time_base = codec->time_base;
  check(avio_open(&format->pb, path, AVIO_FLAG_WRITE) >= 0, "open file");
  // The index goes first so that a reader over HTTP never has to seek to the end.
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
      for (int y = 0; y < h; ++y) memset(frame->data[plane] + y * frame->linesize[plane], plane == 0 ? 16 * i : 128, frame->linesize[plane]);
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
}

int main(int argc, char** argv) {
  check(argc == 3, "arguments");
  write_tone(argv[1]);
  write_video(argv[2]);
  return 0;
}
SRC

cc -O1 -o "$work/make" "$work/make.c" $(pkg-config --cflags --libs libavformat libavcodec libavutil) -lm
"$work/make" "$here/tone.ogg" "$here/../../video/data/square.mp4"
ls -l "$here/tone.ogg" "$here/../../video/data/square.mp4"
