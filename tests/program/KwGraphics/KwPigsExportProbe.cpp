// A small executable that links the drawing class with the executable's export list, so
// that its dynamic symbol table can be checked.
#include "KwPigs.h"

int main() {
  CKwPigs pigs;
  return 0;
}
