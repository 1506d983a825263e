/*
 * Compresses and expands gzip data through zlib's streaming calls, and converts bytes to and from
 * Base64 through OpenSSL's block functions. Both libraries take lengths in types that can be
 * narrower than size_t, so the loops cut large buffers into pieces. The decoders build their
 * result in a local vector and move it to the caller's only once the whole input has been
 * accepted.
 */
#include "engine/Codec.h"

#include <openssl/evp.h>
#include <zlib.h>

#include <algorithm>
#include <limits>

namespace engine {

namespace {

constexpr int kGzipWindow = 15 + 16;  // zlib: 32 KiB window, gzip wrapper
// The size of Gunzip's stack buffer, and the extra added when Gzip has to double its output.
constexpr size_t kChunk = 16384;

// '=' is left out on purpose: Base64Decode strips the padding from its check first, so any other
// '=' is refused.
bool IsBase64Char(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

bool IsSpace(unsigned char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

}  // namespace

std::vector<uint8_t> Codec::Gzip(std::span<const uint8_t> bytes) {
    z_stream zs{};
    std::vector<uint8_t> out;
    // An empty result means zlib could not be set up; even empty input otherwise yields a header
    // and a trailer.
    if (deflateInit2(&zs, Z_DEFAULT_COMPRESSION, Z_DEFLATED, kGzipWindow, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return out;
    out.resize(deflateBound(&zs, static_cast<uLong>(bytes.size())) + 32);
    const uint8_t* in = bytes.data();
    size_t left = bytes.size();
    size_t produced = 0;
    int rc = Z_OK;
    // The body runs at least once, so empty input still gets its Z_FINISH call and becomes a
    // complete member.
    do {
        // Feed at most uInt-sized pieces; flush only with the last one.
        uInt piece = static_cast<uInt>(std::min<size_t>(left, std::numeric_limits<uInt>::max()));
        zs.next_in = const_cast<Bytef*>(in);
        zs.avail_in = piece;
        in += piece;
        left -= piece;
        int flush = left == 0 ? Z_FINISH : Z_NO_FLUSH;
        // Using up the input is not enough for the last piece: deflate may still hold output, so
        // it is called until Z_STREAM_END.
        do {
            if (produced == out.size()) out.resize(out.size() * 2 + kChunk);
            // Worked out afresh on each pass, since the resize above may have moved the buffer.
            zs.next_out = out.data() + produced;
            zs.avail_out =
                static_cast<uInt>(std::min<size_t>(out.size() - produced, std::numeric_limits<uInt>::max()));
            size_t before = zs.avail_out;
            rc = deflate(&zs, flush);
            produced += before - zs.avail_out;
        } while (zs.avail_in > 0 || (flush == Z_FINISH && rc != Z_STREAM_END));
    } while (left > 0);
    deflateEnd(&zs);
    out.resize(produced);
    return out;
}

bool Codec::Gunzip(std::span<const uint8_t> bytes, std::vector<uint8_t>& out, size_t maxOutput,
                   bool* overLimit) {
    if (overLimit) *overLimit = false;
    if (bytes.empty()) return false;
    z_stream zs{};
    if (inflateInit2(&zs, kGzipWindow) != Z_OK) return false;
    std::vector<uint8_t> result;
    const uint8_t* in = bytes.data();
    size_t left = bytes.size();
    uint8_t buf[kChunk];
    bool ok = false;
    for (;;) {
        if (zs.avail_in == 0 && left > 0) {
            uInt piece = static_cast<uInt>(std::min<size_t>(left, std::numeric_limits<uInt>::max()));
            zs.next_in = const_cast<Bytef*>(in);
            zs.avail_in = piece;
            in += piece;
            left -= piece;
        }
        zs.next_out = buf;
        zs.avail_out = sizeof buf;
        int rc = inflate(&zs, Z_NO_FLUSH);
        size_t produced = sizeof buf - zs.avail_out;
        // Written as a subtraction because a sum could wrap when maxOutput is SIZE_MAX; result
        // never grows past maxOutput, so the difference cannot. With a limit of 20000, a first
        // full chunk of 16384 leaves room for 3616.
        if (produced > maxOutput - result.size()) {
            if (overLimit) *overLimit = true;
            break;
        }
        result.insert(result.end(), buf, buf + produced);
        if (rc == Z_STREAM_END) {
            // Success needs the input to end exactly with a member. Leftover bytes must form
            // another one: inflateReset keeps the input position, so the next pass reads on from
            // there and trailing junk fails.
            if (zs.avail_in == 0 && left == 0) {
                ok = true;
                break;
            }
            // Another member follows.
            if (inflateReset(&zs) != Z_OK) break;
            continue;
        }
        // Input and output space are always supplied, so anything else is a damaged or truncated stream.
        if (rc != Z_OK) break;
    }
    inflateEnd(&zs);
    if (ok) out = std::move(result);
    return ok;
}

std::string Codec::Base64Encode(std::span<const uint8_t> bytes) {
    std::string out;
    if (bytes.empty()) return out;
    // EVP_EncodeBlock takes an int length: encode in pieces of whole 3-byte groups.
    constexpr size_t kPiece = 3 * 1024 * 1024;
    // A piece length divisible by 3 encodes without padding, so '=' can appear only at the very
    // end.
    for (size_t pos = 0; pos < bytes.size(); pos += kPiece) {
        size_t n = std::min(kPiece, bytes.size() - pos);
        size_t start = out.size();
        // The extra byte is for the terminating NUL that EVP_EncodeBlock writes; the resize below
        // drops it. 4 input bytes reserve 9 and keep 8.
        out.resize(start + 4 * ((n + 2) / 3) + 1);
        int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data() + start),
                                      bytes.data() + pos, static_cast<int>(n));
        out.resize(start + static_cast<size_t>(written));
    }
    return out;
}

bool Codec::Base64Decode(std::string_view text, std::vector<uint8_t>& out) {
    std::string clean;
    clean.reserve(text.size());
    for (unsigned char c : text)
        if (!IsSpace(c)) clean.push_back(static_cast<char>(c));
    // Empty or all-blank text passes this and decodes to no bytes, with true returned.
    if (clean.size() % 4 != 0) return false;
    size_t pad = 0;
    while (pad < clean.size() && pad < 2 && clean[clean.size() - 1 - pad] == '=') ++pad;
    // At most two '=' count as padding, so "A===" fails here.
    for (size_t i = 0; i + pad < clean.size(); ++i)
        if (!IsBase64Char(static_cast<unsigned char>(clean[i]))) return false;
    std::vector<uint8_t> result;
    // Divisible by 4, so no group is split between two pieces.
    constexpr size_t kPiece = 4 * 1024 * 1024;
    for (size_t pos = 0; pos < clean.size(); pos += kPiece) {
        size_t n = std::min(kPiece, clean.size() - pos);
        size_t start = result.size();
        result.resize(start + n / 4 * 3);
        int written =
            EVP_DecodeBlock(result.data() + start, reinterpret_cast<const unsigned char*>(clean.data() + pos),
                            static_cast<int>(n));
        if (written < 0) return false;
        result.resize(start + static_cast<size_t>(written));
    }
    // EVP_DecodeBlock counts padding as zero bytes.
    if (pad > result.size()) return false;
    // "TQ==" decodes to 3 bytes; dropping 2 leaves the single byte "M".
    result.resize(result.size() - pad);
    out = std::move(result);
    return true;
}

}  // namespace engine
