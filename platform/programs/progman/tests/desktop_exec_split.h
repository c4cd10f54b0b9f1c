// How a desktop-entry reader splits an Exec= value into a program and its
// arguments, following the desktop-entry rules independently of the code
// that writes it: first the string-value escapes (\s \n \t \r \\), then the
// command-line quoting (blank-separated arguments; inside double quotes a
// backslash keeps the next of " ` $ \), then %% as %. Empty on a value a
// reader would refuse (an unclosed quote, a quote inside an unquoted
// argument, a stray escape).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

inline std::optional<std::vector<std::string>> SplitExecValue(std::string_view value) {
  std::string line;
  for (size_t i = 0; i < value.size(); ++i) {
    if (value[i] != '\\') {
      line += value[i];
      continue;
    }
    if (++i == value.size()) return std::nullopt;
    switch (value[i]) {
      case 's': line += ' '; break;
      case 'n': line += '\n'; break;
      case 't': line += '\t'; break;
      case 'r': line += '\r'; break;
      case '\\': line += '\\'; break;
      default: return std::nullopt;
    }
  }
  std::vector<std::string> words;
  size_t i = 0;
  while (i < line.size()) {
    if (line[i] == ' ') {
      ++i;
      continue;
    }
    std::string word;
    if (line[i] == '"') {
      for (++i;; ++i) {
        if (i >= line.size()) return std::nullopt;
        if (line[i] == '"') break;
        if (line[i] == '\\') {
          if (++i >= line.size() || std::string_view("\"`$\\").find(line[i]) == std::string_view::npos)
            return std::nullopt;
        }
        word += line[i];
      }
      ++i;
      if (i < line.size() && line[i] != ' ') return std::nullopt;
    } else {
      for (; i < line.size() && line[i] != ' '; ++i) {
        if (std::string_view("\"`$\\'><~|&;*?#()").find(line[i]) != std::string_view::npos) return std::nullopt;
        word += line[i];
      }
    }
    std::string unpercent;
    for (size_t k = 0; k < word.size(); ++k) {
      if (word[k] == '%') {
        if (k + 1 >= word.size() || word[k + 1] != '%') return std::nullopt;  // no field codes are written
        ++k;
      }
      unpercent += word[k];
    }
    words.push_back(unpercent);
  }
  return words;
}
