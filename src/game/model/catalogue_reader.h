#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/model/game_data.h"

namespace zib::models {

// Reads a catalogue text straight into its records, without building a JSON document first:
// the catalogue is read at every start and grows with the content. It keeps the record rules:
// an absent key leaves the field empty, unknown keys (with whatever they hold) are skipped, a
// repeated key keeps its last value, and a value of the wrong type (a number too big for its
// 32-bit field among them), like text that is not JSON, raises the reader's error
// (nlohmann::json::exception).
class CatalogueReader final : public nlohmann::json_sax<nlohmann::json> {
public:
    static GameData Read(std::string_view text);

    bool null() override;
    bool boolean(bool value) override;
    bool number_integer(number_integer_t value) override;
    bool number_unsigned(number_unsigned_t value) override;
    bool number_float(number_float_t value, const string_t& text) override;
    bool string(string_t& value) override;
    bool binary(binary_t& value) override;
    bool start_object(std::size_t elements) override;
    bool key(string_t& value) override;
    bool end_object() override;
    bool start_array(std::size_t elements) override;
    bool end_array() override;
    bool parse_error(std::size_t position, const std::string& lastToken,
                     const nlohmann::detail::exception& error) override;

private:
    // Where the reader is: inside which record or array.
    enum class Context {
        Root,
        Metadata,
        Packs,
        Pack,
        Levels,
        Level,
        BonusLevels,
        BonusLevel,
        Texts,
        Skip
    };
    // What the current key of an object holds.
    enum class Kind { Unknown, Text, Flag, Number, Object, Array };
    struct Field {
        Kind kind = Kind::Unknown;
        std::string* text = nullptr;
        bool* flag = nullptr;
        std::int32_t* number = nullptr;
        Context context = Context::Skip;            // for objects and arrays
        std::vector<std::string>* texts = nullptr;  // for arrays of texts
    };

    explicit CatalogueReader(GameData& data) : _data(data) {}

    Field CurrentField();
    // `number` is only read for numbers: every JSON number fits a double closely enough to tell
    // whether it fits the 32-bit field, and the fields' integers are exact in it.
    bool Scalar(Kind kind, const char* kindName, bool flag, double number, string_t* text);
    bool Container(bool isObject);
    [[noreturn]] void WrongType(const char* expected, const char* actual) const;
    [[noreturn]] void Overflow() const;

    GameData& _data;
    std::vector<Context> _stack;
    std::string _key;                            // last key read in the current object
    std::vector<std::string>* _texts = nullptr;  // the array of texts being read
};

}  // namespace zib::models
