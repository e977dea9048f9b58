#pragma once
// film.h and synth.h are built twice: in the program, whose classes hand every
// call over to a module (module.cpp), and in the modules, whose classes do the
// work (built with PRALO_MEDIA_SIDE=in_module). The inline namespace keeps the
// two apart, so neither can stand in for the other by mistake.
#ifndef PRALO_MEDIA_SIDE
#define PRALO_MEDIA_SIDE in_program
#endif
