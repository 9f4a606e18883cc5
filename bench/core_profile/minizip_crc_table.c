/*
 * Widens zlib's CRC table into an unsigned long copy before main runs.
 */
#include <zlib.h>

unsigned long core_profile_crc_table[256];

__attribute__((constructor)) static void fill(void)
{
    const z_crc_t* table = get_crc_table();
    for (int i = 0; i < 256; ++i)
        core_profile_crc_table[i] = table[i];
}
