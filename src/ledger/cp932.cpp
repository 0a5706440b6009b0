/*
 * Converts text between UTF-8 and CP932 through iconv, passing ASCII through unchanged. Each
 * thread opens one encoder and one decoder on first use and reuses them. A descriptor is reset
 * only after a conversion that stopped part-way. Width, prefix and uncodable-character queries
 * split UTF-8 by lead byte and convert characters singly. A whole-text conversion comes first,
 * when that alone can settle the answer.
 */
#include "ledger/cp932.h"

#include <algorithm>
#include <cerrno>
#include <iconv.h>
#include <stdexcept>

namespace tavelo {

namespace {

// iconv descriptors are costly to open; conversions reset them, so one pair per thread serves all.
class Converter {
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from))
    {
        // iconv_open reports failure as (iconv_t)-1. Throwing here keeps later calls from using
        // that descriptor.
        if (cd_ == reinterpret_cast<iconv_t>(-1))
            throw std::runtime_error(std::string("iconv cannot convert ") + from + " to " + to);
    }
    ~Converter() { iconv_close(cd_); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    std::optional<std::string> convert(std::string_view input)
    {
        std::string output;
        auto done = convert_into(input, output);
        if (!done)
            return std::nullopt;
        // Drops the spare room convert_into left past the converted bytes.
        output.resize(*done);
        return output;
    }

    // Converts into output's room, growing it when it is too small.
    std::optional<size_t> convert_into(std::string_view input, std::string& output)
    {
        // A conversion that ended cleanly leaves the descriptor in its initial state: only one that
        // stopped part-way needs the reset, which costs as much as converting a short text.
        if (needs_reset_)
            iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        // Stays true unless this call finishes. Empty input converts nothing, so no reset is due.
        needs_reset_ = !input.empty();
        // A first guess at room: 10 input bytes give 28. E2BIG below grows it.
        if (output.size() < input.size() * 2 + 8)
            output.resize(input.size() * 2 + 8);
        char* in = const_cast<char*>(input.data());
        size_t in_left = input.size();
        size_t done = 0;
        while (in_left > 0) {
            char* out = output.data() + done;
            size_t out_left = output.size() - done;
            size_t result = iconv(cd_, &in, &in_left, &out, &out_left);
            // Recomputed from out_left each pass. A resize may move the buffer, so out is rebuilt
            // from done at the top of each pass.
            done = output.size() - out_left;
            if (result != static_cast<size_t>(-1)) {
                needs_reset_ = false;
                break;
            }
            // Any other error means an invalid or incomplete sequence. The result is nullopt, and
            // needs_reset_ stays true for the next call.
            if (errno != E2BIG)
                return std::nullopt;
            // Doubling the room, then retrying from where in and in_left stopped.
            output.resize(output.size() * 2);
        }
        return done;
    }

private:
    iconv_t cd_;
    bool needs_reset_ = false;
};

Converter& encoder()
{
    // Constructed on first use in each thread, and throws there if iconv lacks the code page.
    thread_local Converter converter("CP932", "UTF-8");
    return converter;
}

Converter& decoder()
{
    thread_local Converter converter("UTF-8", "CP932");
    return converter;
}

// Length of the UTF-8 sequence starting with this byte (1 for a stray byte).
size_t utf8_length(unsigned char lead)
{
    // 0xF0 and above starts 4 bytes, 0xE0 3, 0xC0 2. ASCII and continuation bytes count 1.
    if (lead >= 0xF0)
        return 4;
    if (lead >= 0xE0)
        return 3;
    if (lead >= 0xC0)
        return 2;
    return 1;
}

}  // namespace

bool is_ascii(std::string_view text)
{
    for (unsigned char c : text)
        if (c >= 0x80)
            return false;
    return true;
}

std::optional<std::string> to_cp932(std::string_view utf8)
{
    if (is_ascii(utf8))
        return std::string(utf8);
    return encoder().convert(utf8);
}

std::optional<std::string> from_cp932(std::string_view bytes)
{
    if (is_ascii(bytes))
        return std::string(bytes);
    return decoder().convert(bytes);
}

std::optional<size_t> from_cp932_into(std::string_view bytes, std::string& buffer)
{
    if (is_ascii(bytes)) {
        if (buffer.size() < bytes.size())
            buffer.resize(bytes.size());
        // The buffer is not cleared, so only the first n bytes are the text.
        bytes.copy(buffer.data(), bytes.size());
        return bytes.size();
    }
    return decoder().convert_into(bytes, buffer);
}

bool has_cp932_form(std::string_view utf8) { return to_cp932(utf8).has_value(); }

// CP932 lead bytes are 0x81–0x9F and 0xE0–0xFC.
bool is_cp932_lead_byte(unsigned char byte) { return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC); }

int cp932_width(std::string_view utf8)
{
    if (is_ascii(utf8))
        return static_cast<int>(utf8.size());
    // If the whole text encodes, its byte length is the width. Otherwise each character is
    // measured alone, and a failing one counts 2.
    if (auto encoded = to_cp932(utf8))
        return static_cast<int>(encoded->size());
    int width = 0;
    for (size_t i = 0; i < utf8.size();) {
        // min clamps a sequence cut short at the end to the bytes that remain.
        size_t n = std::min(utf8_length(static_cast<unsigned char>(utf8[i])), utf8.size() - i);
        auto one = to_cp932(utf8.substr(i, n));
        width += one ? static_cast<int>(one->size()) : 2;
        i += n;
    }
    return width;
}

std::vector<std::string> uncodable_characters(std::string_view utf8)
{
    std::vector<std::string> found;
    // When the whole text encodes, there is nothing to collect.
    if (has_cp932_form(utf8))
        return found;
    for (size_t i = 0; i < utf8.size();) {
        size_t n = std::min(utf8_length(static_cast<unsigned char>(utf8[i])), utf8.size() - i);
        if (std::string_view one = utf8.substr(i, n); !has_cp932_form(one))
            found.emplace_back(one);
        i += n;
    }
    return found;
}

std::string cp932_prefix(std::string_view utf8, int max_bytes)
{
    std::string result;
    int width = 0;
    for (size_t i = 0; i < utf8.size();) {
        size_t n = std::min(utf8_length(static_cast<unsigned char>(utf8[i])), utf8.size() - i);
        std::string_view one = utf8.substr(i, n);
        // Per character, so the cut falls between characters. With max_bytes 5 and three
        // full-width katana of 2 bytes each, two are kept, 4 bytes.
        int w = cp932_width(one);
        if (width + w > max_bytes)
            break;
        result += one;
        width += w;
        i += n;
    }
    return result;
}

}  // namespace tavelo
