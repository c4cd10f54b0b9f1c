/*
 * Keeps one ItemFields for the whole process, made on first call.
 */
#include "quillet/window/item_fields.h"

ItemFields& Fields() {
  static ItemFields fields;
  return fields;
}
