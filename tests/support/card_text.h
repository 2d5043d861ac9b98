// A card-image line spelled out from its coded fields, with the blank
// stretches written here rather than taken from the program.
#pragma once

#include <string>
#include <string_view>

namespace talven::testing {

inline std::string cardLine(std::string_view dateColumns, std::string_view ceiling,
                            std::string_view direction, std::string_view speed,
                            std::string_view temperature, char total, char opaque) {
    std::string line;
    line += dateColumns;           // 1-13
    line += ceiling;               // 14-16
    line += std::string(22, ' ');  // 17-38
    line += direction;             // 39-40
    line += speed;                 // 41-42
    line += std::string(4, ' ');   // 43-46
    line += temperature;           // 47-49
    line += std::string(6, ' ');   // 50-55
    line += total;                 // 56
    line += std::string(22, ' ');  // 57-78
    line += opaque;                // 79
    return line;
}

}  // namespace talven::testing
