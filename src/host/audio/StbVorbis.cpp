// The stb Ogg Vorbis decoder, compiled once for the whole game. Its header comes in as a system
// header, so that its own code does not trip our warnings. Clips are decoded from memory.
#define STB_VORBIS_NO_STDIO
#define STB_VORBIS_NO_PUSHDATA_API
#include <stb_vorbis.h>
