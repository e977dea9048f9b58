// The SDL backend: real windows, input and cursors.
namespace plat::sdl {}
