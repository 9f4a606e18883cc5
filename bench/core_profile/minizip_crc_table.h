/* The zip library's decryption reads zlib's CRC table through unsigned long, 32 bits on Windows and 64
   natively: natively it gets a copy of the table in that width. Force-included into unzip.c only. */
extern unsigned long core_profile_crc_table[256];
#define get_crc_table() core_profile_crc_table
