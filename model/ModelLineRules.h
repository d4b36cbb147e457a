// How the line pass reads a model line and what a group does to it: the kind the first token gives a
// line, a block header's count, the numbers of vertex and position lines, and the outcome of each
// vertex, texture-vertex and position line. Anything that must decide as the pass decides (the preview,
// the counts) goes through these.
#pragma once

#include "geometry/TransformGroup.h"
#include "model/RewriteCounts.h"

#include <cstddef>
#include <string_view>

enum class EModelLine { Verts, TVerts, Bitmap, Position, FileDependancy, Ordinary };

// The kind of line by its first token (blanks are space and TAB), lowercased and compared whole; pos
// moves past that token, so a bitmap line's name is the next token from there.
EModelLine ClassifyModelLine(std::string_view line, std::size_t& pos);

// The N of a "verts N" or "tverts N" header, read after its first word in any case: 0 when no digits
// follow, clamped to the 32-bit range. The block takes exactly this many following lines when N > 0.
int BlockLineCount(std::string_view header);

// Three numbers as " %lf %lf %lf" reads them into p = [x y z 1]; false when the text holds fewer.
bool ReadThreeNumbers(std::string_view text, CTransformGroup::Row& p);
// The three numbers of a position line, read after its keyword.
bool ReadPositionNumbers(std::string_view line, CTransformGroup::Row& p);

// A vertex line: Unparsed when the group moves no vertex or the line holds no three numbers (p is then
// unspecified), OutsideBox with p the point read, Moved with p the point written.
enum class EVertexLine { Moved, OutsideBox, Unparsed };
EVertexLine RewriteVertexLine(std::string_view line, const CTransformGroup& group, CTransformGroup::Row& p);

// A texture-vertex line under the current bitmap (the last bitmap line's lowercased name): Unparsed when
// no texture transform is in force or the line holds no three numbers, OtherBitmap when the group names
// another bitmap, OutsideBox with t the values read, Moved with t the values written.
enum class ETextureVertexLine { Moved, OtherBitmap, OutsideBox, Unparsed };
ETextureVertexLine RewriteTextureVertexLine(std::string_view line, const CTransformGroup& group,
                                            std::string_view currentBitmap, CTransformGroup::Row& t);

// A position line (always rewritten unless Unparsed): Placed at the group's position, Moved by scale,
// rotation or translation, Kept when the group changes nothing; p is the position written.
enum class EPositionLine { Moved, Placed, Kept, Unparsed };
EPositionLine RewritePositionLine(std::string_view line, const CTransformGroup& group,
                                  CTransformGroup::Row& p);

void Tally(CRewriteCounts& counts, EVertexLine outcome);
void Tally(CRewriteCounts& counts, ETextureVertexLine outcome);
void Tally(CRewriteCounts& counts, EPositionLine outcome);
