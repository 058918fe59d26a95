#pragma once
// XML's own character references in a text: the five predefined entities (&lt; &gt; &amp;
// &quot; &apos;) and numeric references (&#233; and &#xE9;) to a character XML allows. Every
// other ampersand, a malformed or out-of-range reference, and an entity of another name stay
// as they are typed. One pass: "&amp;lt;" becomes "&lt;", not "<".

#include "core/text/Text.h"

namespace wordtools {

// The text with every reference replaced by its character (a surrogate pair above U+FFFF).
// The result is never longer than the text.
Text DecodeCharacterReferences(TextView text);

}  // namespace wordtools
