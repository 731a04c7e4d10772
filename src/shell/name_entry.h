// The console name entry: a small line editor over the bytes of standard input.
#pragma once

void citire_nume();
