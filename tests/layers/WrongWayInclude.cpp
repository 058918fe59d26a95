// Built against one library's include roots, with WRONG_WAY_HEADER naming a header of a
// library it must not see; the compiler has to report that header as not found.
#include WRONG_WAY_HEADER
