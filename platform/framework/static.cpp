/*
 * Cuts a static's text to its limit, when built with a text and in SetText, through one helper.
 */
#include "platform/framework/static.h"

namespace {

std::string Limited(const std::string& text, int limit) {
  // With a limit of 8, 7 characters pass whole and 8 or more are cut to 7.
  if (limit <= 0 || static_cast<int>(text.size()) < limit) return text;
  return text.substr(0, static_cast<size_t>(limit - 1));
}

}  // namespace

TStatic::TStatic(TWindow* parent, int id, const char* text, int x, int y, int w, int h, int textLimit)
    : TControl(parent, id, Limited(text ? text : "", textLimit).c_str(), x, y, w, h, SS_LEFT),
      TextLimit(textLimit) {}

TStatic::TStatic(TWindow* parent, int resourceId, int textLimit)
    : TControl(parent, resourceId), TextLimit(textLimit) {}

void TStatic::SetText(const std::string& text) { TControl::SetText(Limited(text, TextLimit)); }
