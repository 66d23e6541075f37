// The BASS audio calls the game makes, over our own mixer. Output goes to SDL audio at
// 44,100 Hz stereo, or to a null device whose mix is pulled by RenderNull. Handles are
// never reused: 0 and stale handles fail with BASS_ERROR_HANDLE and change nothing.
// Every call is safe from any thread; the mixer has its own lock.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/win32/win_types.h"

using QWORD = uint64_t;
using HSAMPLE = DWORD;
using HCHANNEL = DWORD;
using HSTREAM = DWORD;
using HMUSIC = DWORD;
using HPLUGIN = DWORD;

// Error codes (BASS_ErrorGetCode).
constexpr int BASS_OK = 0;
constexpr int BASS_ERROR_MEM = 1;
constexpr int BASS_ERROR_FILEOPEN = 2;
constexpr int BASS_ERROR_DRIVER = 3;
constexpr int BASS_ERROR_HANDLE = 5;
constexpr int BASS_ERROR_FORMAT = 6;
constexpr int BASS_ERROR_POSITION = 7;
constexpr int BASS_ERROR_INIT = 8;
constexpr int BASS_ERROR_START = 9;
constexpr int BASS_ERROR_ALREADY = 14;
constexpr int BASS_ERROR_NOCHAN = 18;
constexpr int BASS_ERROR_ILLTYPE = 19;
constexpr int BASS_ERROR_ILLPARAM = 20;
constexpr int BASS_ERROR_DEVICE = 23;
constexpr int BASS_ERROR_NOPLAY = 24;
constexpr int BASS_ERROR_NOTAVAIL = 37;
constexpr int BASS_ERROR_FILEFORM = 41;
constexpr int BASS_ERROR_UNKNOWN = -1;

// BASS_Init flags (accepted, not acted on: the output is always 44,100 Hz stereo float).
constexpr DWORD BASS_DEVICE_8BITS = 1;
constexpr DWORD BASS_DEVICE_MONO = 2;
constexpr DWORD BASS_DEVICE_3D = 4;
constexpr DWORD BASS_DEVICE_LATENCY = 0x100;
constexpr DWORD BASS_DEVICE_SPEAKERS = 0x800;
constexpr DWORD BASS_DEVICE_NOSPEAKER = 0x1000;
constexpr DWORD BASS_DEVICE_FREQ = 0x4000;
constexpr DWORD BASS_DEVICE_STEREO = 0x8000;

// Sample, stream and music flags.
constexpr DWORD BASS_SAMPLE_8BITS = 1;
constexpr DWORD BASS_SAMPLE_MONO = 2;
constexpr DWORD BASS_SAMPLE_LOOP = 4;
constexpr DWORD BASS_SAMPLE_FLOAT = 256;
constexpr DWORD BASS_SAMPLE_OVER_VOL = 0x10000;  // a full sample replaces its quietest channel
constexpr DWORD BASS_SAMPLE_OVER_POS = 0x20000;  // ... or the one that has played longest
constexpr DWORD BASS_STREAM_PRESCAN = 0x20000;
constexpr DWORD BASS_STREAM_AUTOFREE = 0x40000;
constexpr DWORD BASS_MUSIC_FLOAT = BASS_SAMPLE_FLOAT;
constexpr DWORD BASS_MUSIC_MONO = BASS_SAMPLE_MONO;
constexpr DWORD BASS_MUSIC_LOOP = BASS_SAMPLE_LOOP;
constexpr DWORD BASS_MUSIC_RAMP = 0x200;
constexpr DWORD BASS_MUSIC_RAMPS = 0x400;
constexpr DWORD BASS_MUSIC_PRESCAN = BASS_STREAM_PRESCAN;
constexpr DWORD BASS_MUSIC_STOPBACK = 0x80000;
constexpr DWORD BASS_UNICODE = 0x80000000u;

// Channel attributes.
constexpr DWORD BASS_ATTRIB_FREQ = 1;
constexpr DWORD BASS_ATTRIB_VOL = 2;
constexpr DWORD BASS_ATTRIB_PAN = 3;

// BASS_ChannelIsActive results.
constexpr DWORD BASS_ACTIVE_STOPPED = 0;
constexpr DWORD BASS_ACTIVE_PLAYING = 1;
constexpr DWORD BASS_ACTIVE_STALLED = 2;
constexpr DWORD BASS_ACTIVE_PAUSED = 3;

// Channel types (BASS_CHANNELINFO::ctype).
constexpr DWORD BASS_CTYPE_SAMPLE = 1;
constexpr DWORD BASS_CTYPE_STREAM = 0x10000;
constexpr DWORD BASS_CTYPE_STREAM_OGG = 0x10002;
constexpr DWORD BASS_CTYPE_STREAM_MP3 = 0x10005;
constexpr DWORD BASS_CTYPE_STREAM_WAV_PCM = 0x50001;
constexpr DWORD BASS_CTYPE_STREAM_WAV_FLOAT = 0x50003;
constexpr DWORD BASS_CTYPE_MUSIC_MOD = 0x20000;

// Configuration options (BASS_SetConfig); stored and reported back, not acted on.
constexpr DWORD BASS_CONFIG_BUFFER = 0;
constexpr DWORD BASS_CONFIG_UPDATEPERIOD = 1;
constexpr DWORD BASS_CONFIG_GVOL_SAMPLE = 4;
constexpr DWORD BASS_CONFIG_GVOL_STREAM = 5;
constexpr DWORD BASS_CONFIG_GVOL_MUSIC = 6;

constexpr DWORD BASSVERSION = 0x204;

struct BASS_INFO {
  DWORD flags = 0;
  DWORD hwsize = 0;
  DWORD hwfree = 0;
  DWORD freesam = 0;
  DWORD free3d = 0;
  DWORD minrate = 0;  // lowest channel frequency BASS_ATTRIB_FREQ accepts
  DWORD maxrate = 0;  // highest
  BOOL eax = 0;
  DWORD minbuf = 0;
  DWORD dsver = 0;
  DWORD latency = 0;
  DWORD initflags = 0;
  DWORD speakers = 0;
  DWORD freq = 0;  // output rate
};

struct BASS_SAMPLE {
  DWORD freq = 0;  // default frequency
  float volume = 1.0f;
  float pan = 0.0f;
  DWORD flags = 0;
  DWORD length = 0;   // bytes of the sample as 16-bit PCM
  DWORD max = 0;      // simultaneous playbacks
  DWORD origres = 0;  // bits per sample of the file
  DWORD chans = 0;
  DWORD mingap = 0;
  DWORD mode3d = 0;
  float mindist = 0.0f;
  float maxdist = 0.0f;
  DWORD iangle = 0;
  DWORD oangle = 0;
  float outvol = 1.0f;
  DWORD vam = 0;
  DWORD priority = 0;
};

struct BASS_CHANNELINFO {
  DWORD freq = 0;  // default frequency
  DWORD chans = 0;
  DWORD flags = 0;
  DWORD ctype = 0;
  DWORD origres = 0;
  HPLUGIN plugin = 0;
  HSAMPLE sample = 0;  // the sample of a sample channel, else 0
  const char* filename = nullptr;
};

// Device. BASS_Init(device -1 or 1 = the default output, 0 = no output; freq; flags; window;
// class id). Fails with BASS_ERROR_DEVICE for another device, BASS_ERROR_ALREADY when started,
// BASS_ERROR_DRIVER when the output cannot be opened.
BOOL BASS_Init(int device, DWORD freq, DWORD flags, HWND win, const void* dsguid);
BOOL BASS_Free();
BOOL BASS_Start();  // resumes the output after BASS_Pause
BOOL BASS_Pause();  // holds every channel where it is; they read as paused
BOOL BASS_Stop();   // stops every channel
BOOL BASS_GetInfo(BASS_INFO* info);
int BASS_ErrorGetCode();  // the error of this thread's last call
DWORD BASS_GetVersion();
BOOL BASS_SetConfig(DWORD option, DWORD value);
DWORD BASS_GetConfig(DWORD option);

// Samples: WAV, Ogg Vorbis or MP3 decoded whole. mem TRUE: file points at length bytes;
// mem FALSE: file is a path (length 0 = the whole file). max playbacks 1..65535.
HSAMPLE BASS_SampleLoad(BOOL mem, const void* file, QWORD offset, DWORD length, DWORD max,
                        DWORD flags);
BOOL BASS_SampleFree(HSAMPLE handle);
BOOL BASS_SampleGetInfo(HSAMPLE handle, BASS_SAMPLE* info);
// A channel to play the sample on: a new one, else (onlynew FALSE) one not yet played; when
// max channels are busy, none (BASS_ERROR_NOCHAN) unless an OVER flag picks one to restart.
HCHANNEL BASS_SampleGetChannel(HSAMPLE handle, BOOL onlynew);
// Writes the sample's live channels (at most its max) to channels when not null; the count.
DWORD BASS_SampleGetChannels(HSAMPLE handle, HCHANNEL* channels);
BOOL BASS_SampleStop(HSAMPLE handle);

// Streams: WAV, Ogg Vorbis or MP3 decoded while they play.
HSTREAM BASS_StreamCreateFile(BOOL mem, const void* file, QWORD offset, QWORD length, DWORD flags);
BOOL BASS_StreamFree(HSTREAM handle);

// Tracker modules (MOD, S3M, XM, IT and the rest libxmp reads), rendered at the output rate.
// BASS_MUSIC_LOOP plays on past the end; otherwise the module ends and reads stopped.
HMUSIC BASS_MusicLoad(BOOL mem, const void* file, QWORD offset, DWORD length, DWORD flags,
                      DWORD freq);
BOOL BASS_MusicFree(HMUSIC handle);

// Channels: sample channels, streams and musics alike.
BOOL BASS_ChannelPlay(DWORD handle, BOOL restart);
BOOL BASS_ChannelStop(DWORD handle);
BOOL BASS_ChannelPause(DWORD handle);
// BASS_ACTIVE_*; stopped for a finished channel and for 0 or a stale handle.
DWORD BASS_ChannelIsActive(DWORD handle);
// BASS_ATTRIB_VOL 0..1 (clamped), BASS_ATTRIB_FREQ in [minrate, maxrate] (0 = the default),
// BASS_ATTRIB_PAN -1..1.
BOOL BASS_ChannelSetAttribute(DWORD handle, DWORD attrib, float value);
BOOL BASS_ChannelGetAttribute(DWORD handle, DWORD attrib, float* value);
// Sets the flags in mask to those of flags (BASS_SAMPLE_LOOP/BASS_MUSIC_LOOP only); the new
// flags, or (DWORD)-1 on failure.
DWORD BASS_ChannelFlags(DWORD handle, DWORD flags, DWORD mask);
BOOL BASS_ChannelGetInfo(DWORD handle, BASS_CHANNELINFO* info);

namespace platform::bass {

constexpr DWORD kOutputRate = 44100;

// With true, BASS_Init opens no SDL audio; the mix is pulled with RenderNull. Set it before
// BASS_Init.
void UseNullDevice(bool use);
// Mixes frames of interleaved stereo float (2 x frames values) into out, advancing every
// playing channel. Silence when not started or paused. For the null device (tests, tools).
void RenderNull(float* out, size_t frames);
// Channels that exist (sample channels handed out, streams, musics).
size_t LiveChannelCount();
// Frees everything, returns to not started and to the real device.
void ResetForTests();

}  // namespace platform::bass
