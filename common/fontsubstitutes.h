#ifndef FONTSUBSTITUTES_H
#define FONTSUBSTITUTES_H

// The forms name Windows fonts that Debian lacks; these substitutes keep the
// look and the widths close. Installed at program start and by window tests,
// before the first widget is built.
class FontSubstitutes
{
public:
    static void install();
};

#endif // FONTSUBSTITUTES_H
