/*
 * Holds the program's one ItemFields object, built on the first call.
 */
#include "mainwindow/item_fields.h"

ItemFields& Fields() {
  static ItemFields fields;
  return fields;
}
