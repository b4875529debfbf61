// The one place the engine compiles stb_vorbis; AudioClip includes the header
// with STB_VORBIS_HEADER_ONLY. Only memory decoding is used: no stdio.
#define STB_VORBIS_NO_STDIO
#define STB_VORBIS_NO_PUSHDATA_API
// A plain conversion instead of the float-bits trick, which overflows an int on purpose.
#define STB_VORBIS_NO_FAST_SCALED_FLOAT

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#pragma GCC diagnostic ignored "-Wunused-value"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wshadow"
#include <stb_vorbis.h>
#pragma GCC diagnostic pop
