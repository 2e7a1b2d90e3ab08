// Keeps the game library non-empty while folders fill up.
namespace roadside_game_anchor { int anchor = 0; }
