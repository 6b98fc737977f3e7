#include "LuGuidText.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <pthread.h>
#include <random>
#include <sys/random.h>

namespace {

// Text position of each of the 16 bytes' two digits, in byte order of the structure: the
// little-endian fields are written most significant byte first.
const int kDigitPosition[16] = {6, 4, 2, 0, 11, 9, 16, 14, 19, 21, 24, 26, 28, 30, 32, 34};

int HexValue(char16_t c)
{
    if (c >= u'0' && c <= u'9') {
        return c - u'0';
    }
    if (c >= u'a' && c <= u'f') {
        return c - u'a' + 10;
    }
    if (c >= u'A' && c <= u'F') {
        return c - u'A' + 10;
    }
    return -1;
}

bool ReadRandom(unsigned char *out, size_t size)
{
    while (size > 0) {
        ssize_t got = getrandom(out, size, 0);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            return false;
        }
        out += got;
        size -= static_cast<size_t>(got);
    }
    return true;
}

// Random bytes are fetched from the system a page at a time: a loaded workspace asks for a new
// identity for every node it holds. A forked child must not hand out its parent's bytes again,
// so a fork makes every pool start over.
std::atomic<unsigned> g_forks{0};

void CountFork()
{
    g_forks.fetch_add(1, std::memory_order_relaxed);
}

struct RandomPool
{
    unsigned char bytes[4096];
    size_t used = sizeof(bytes);
    unsigned forks = 0;

    bool Take(unsigned char *out, size_t size)
    {
        static std::once_flag registered;
        std::call_once(registered, [] { pthread_atfork(nullptr, nullptr, CountFork); });
        unsigned now = g_forks.load(std::memory_order_relaxed);
        if (forks != now || used + size > sizeof(bytes)) {
            if (!ReadRandom(bytes, sizeof(bytes))) {
                used = sizeof(bytes);
                return false;
            }
            used = 0;
            forks = now;
        }
        memcpy(out, bytes + used, size);
        // The bytes handed out are not kept.
        memset(bytes + used, 0, size);
        used += size;
        return true;
    }
};

} // namespace

void LuCreateGuid(unsigned char out[16])
{
    static thread_local RandomPool pool;
    if (!pool.Take(out, 16)) {
        std::random_device device;
        for (int i = 0; i < 16; i += 4) {
            unsigned int value = device();
            memcpy(out + i, &value, 4);
        }
    }
    out[7] = static_cast<unsigned char>((out[7] & 0x0F) | 0x40); // version 4: top of Data3
    out[8] = static_cast<unsigned char>((out[8] & 0x3F) | 0x80); // RFC 4122 variant
}

std::u16string LuGuidToString(const unsigned char guid[16])
{
    static const char16_t kDigits[] = u"0123456789abcdef";
    std::u16string text(36, u'-');
    for (int i = 0; i < 16; ++i) {
        text[kDigitPosition[i]] = kDigits[guid[i] >> 4];
        text[kDigitPosition[i] + 1] = kDigits[guid[i] & 0x0F];
    }
    return text;
}

bool LuGuidFromString(const char16_t *text, unsigned char out[16])
{
    if (!text || !out) {
        return false;
    }
    size_t length = 0;
    while (text[length] && length < 40) {
        ++length;
    }
    if (length == 38 && text[0] == u'{' && text[37] == u'}') {
        ++text;
        length = 36;
    }
    if (length != 36 || text[8] != u'-' || text[13] != u'-' || text[18] != u'-' ||
        text[23] != u'-') {
        return false;
    }
    unsigned char bytes[16];
    for (int i = 0; i < 16; ++i) {
        int high = HexValue(text[kDigitPosition[i]]);
        int low = HexValue(text[kDigitPosition[i] + 1]);
        if (high < 0 || low < 0) {
            return false;
        }
        bytes[i] = static_cast<unsigned char>(high << 4 | low);
    }
    memcpy(out, bytes, 16);
    return true;
}
