/* Encodes a mono 16-bit PCM WAV (as make_demo_sounds.py writes them) into Ogg Vorbis.
   Usage: encode_ogg in.wav out.ogg */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <vorbis/vorbisenc.h>

/* Builds the value from the highest byte down, so bytes {0x44, 0xAC} give 0xAC44. */
static unsigned read_le(const unsigned char* p, int bytes) {
  unsigned v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | p[i];
  return v;
}

static void write_page(FILE* out, const ogg_page* page) {
  fwrite(page->header, 1, (size_t)page->header_len, out);
  fwrite(page->body, 1, (size_t)page->body_len, out);
}

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  FILE* in = fopen(argv[1], "rb");
  if (!in) return 1;
  fseek(in, 0, SEEK_END);
  long size = ftell(in);
  fseek(in, 0, SEEK_SET);
  unsigned char* wav = malloc((size_t)size);
  /* Needs at least 44 bytes because every header field below is read at a fixed offset from the
     canonical 44-byte WAV header. */
  if (!wav || fread(wav, 1, (size_t)size, in) != (size_t)size || size < 44) return 1;
  fclose(in);
  /* Accepts only a RIFF file with one channel and 16 bits per sample. */
  if (memcmp(wav, "RIFF", 4) != 0 || read_le(wav + 22, 2) != 1 || read_le(wav + 34, 2) != 16)
    return 1;
  const long rate = (long)read_le(wav + 24, 4);
  /* The data chunk's byte count divided by 2 bytes per mono sample gives the frame count. */
  const long frames = (long)read_le(wav + 40, 4) / 2;
  if (44 + frames * 2 > size) return 1;

  vorbis_info vi;
  vorbis_info_init(&vi);
  if (vorbis_encode_init_vbr(&vi, 1, rate, 0.2f) != 0) return 1;
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  vorbis_dsp_state vd;
  vorbis_block vb;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  ogg_stream_init(&os, 1);
  ogg_packet header, comments, codebooks;
  vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
  ogg_stream_packetin(&os, &header);
  ogg_stream_packetin(&os, &comments);
  ogg_stream_packetin(&os, &codebooks);
  FILE* out = fopen(argv[2], "wb");
  if (!out) return 1;
  /* Flushing puts the three header packets on their own pages before any audio. */
  ogg_page page;
  while (ogg_stream_flush(&os, &page)) write_page(out, &page);

  const unsigned char* pcm = wav + 44;
  long done = 0;
  int eos = 0;
  while (!eos) {
    /* Feeds at most 1024 frames per pass; 2500 frames go as 1024, 1024, 452, then 0. */
    long n = frames - done < 1024 ? frames - done : 1024;
    if (n > 0) {
      float** buffer = vorbis_analysis_buffer(&vd, (int)n);
      for (long i = 0; i < n; ++i) {
        /* The cast makes the value signed, and dividing by 32768 maps it into [-1, 1). */
        short s = (short)read_le(pcm + 2 * (done + i), 2);
        buffer[0][i] = (float)s / 32768.0f;
      }
      vorbis_analysis_wrote(&vd, (int)n);
      done += n;
    } else {
      /* Writing 0 frames marks end of input, so the encoder can emit a final packet whose page
         ends the loop. */
      vorbis_analysis_wrote(&vd, 0);
    }
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
      vorbis_analysis(&vb, NULL);
      vorbis_bitrate_addblock(&vb);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&vd, &packet)) {
        ogg_stream_packetin(&os, &packet);
        /* Stops taking pages once the end-of-stream page is written. */
        while (!eos && ogg_stream_pageout(&os, &page)) {
          write_page(out, &page);
          if (ogg_page_eos(&page)) eos = 1;
        }
      }
    }
  }
  fclose(out);
  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
  free(wav);
  return 0;
}
