/*
 * Checks the table of file formats and the text handling built on it: lookups between format
 * names, filter texts, extensions and image formats, the joining of filters, and the changing of
 * file names. Formats for saving and for opening are kept apart, so a scan log can be opened
 * although the save lookups return null for it. Extensions are compared with case, and an unknown
 * name gives a null result, not an error.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "KwEFileFormats.h"

namespace {

KwEFileFormats *ff() { return KwEFileFormats::getIt(); }

TEST(KwEFileFormats, FormatsTableAndLookups)
{
  ASSERT_NE(ff(), nullptr);
  EXPECT_EQ(ff(), KwEFileFormats::getIt());
  // The list is compared with its order, so moving a format in the table fails here as well.
  EXPECT_EQ(ff()->getFormats(), (QStringList{"Map", "World", "JPEG", "PNG", "BMP"}));

  EXPECT_EQ(ff()->getFilter("Map"), "Map (*.map)");
  EXPECT_EQ(ff()->getExtension("PNG"), ".png");
  EXPECT_TRUE(ff()->getFilter("Scan").isNull());
  EXPECT_TRUE(ff()->getFilter("Corrected Scan").isNull());
  EXPECT_TRUE(ff()->getExtension("DXF").isNull());
  EXPECT_TRUE(ff()->getExtension("All Quorlin Files").isNull());

  EXPECT_EQ(ff()->getFormatFromExtension(".map"), "Map");
  // An extension is matched exactly, with its dot and in lower case: ".map" is found, while ".MAP"
  // and "map" are not.
  EXPECT_TRUE(ff()->getFormatFromExtension(".MAP").isNull());
  EXPECT_TRUE(ff()->getFormatFromExtension("map").isNull());
  EXPECT_TRUE(ff()->getFormatFromExtension(QString()).isNull());
  EXPECT_EQ(ff()->getFormatFromFilter("All Quorlin Files (*.map)"), "All Quorlin Files");
  EXPECT_EQ(ff()->getFormatFromFilter("JPEG Image (*.jpg)"), "JPEG");

  // Maps and worlds are not pictures, so there is no image format name to give for them.
  EXPECT_EQ(ff()->getImageFormat("Map"), nullptr);
  EXPECT_EQ(ff()->getImageFormat("World"), nullptr);
  ASSERT_NE(ff()->getImageFormat("BMP"), nullptr);
  EXPECT_STREQ(ff()->getImageFormat("BMP"), "BMP");
  EXPECT_EQ(ff()->getFormatFromImageFormat("PNG"), "PNG");
  EXPECT_TRUE(ff()->getFormatFromImageFormat(nullptr).isNull());
  EXPECT_FALSE(ff()->canWriteImage("World"));
  EXPECT_FALSE(ff()->canWriteImage("Scan"));
  // The image library of this build writes PNG and BMP (its names are in
  // lower case; the table's are upper case).
  EXPECT_TRUE(ff()->canWriteImage("PNG"));
  EXPECT_TRUE(ff()->canWriteImage("BMP"));
}

TEST(KwEFileFormats, PatternsAreKeyedByFilterText)
{
  EXPECT_EQ(ff()->getPattern("All Quorlin Files (*.map)"), "*.map");
  EXPECT_EQ(ff()->getPattern("World (*.wld)"), "*.wld");
  // A format name is no filter text: no pattern, and the lookup stays null
  // when asked again.
  EXPECT_TRUE(ff()->getPattern("Map").isNull());
  EXPECT_TRUE(ff()->getPattern("Map").isNull());
}

TEST(KwEFileFormats, JoiningFilters)
{
  const QString one = ff()->addFilter("Map", QString());
  EXPECT_EQ(one, "Map (*.map)");
  // Filters are joined with two semicolons, the separator Qt file dialogs expect. An unknown
  // format such as DXF leaves the text as it was.
  EXPECT_EQ(ff()->addFilter("World", one), "Map (*.map);;World (*.wld)");
  EXPECT_EQ(ff()->addFilter("JPEG", one), "Map (*.map);;JPEG Image (*.jpg)");
  EXPECT_EQ(ff()->addFilter("DXF", one), "Map (*.map)");
  EXPECT_TRUE(ff()->joinFilters(QString(), QString()).isNull());
  // An empty side adds no separator, so the result is "a" and not "a;;".
  EXPECT_EQ(ff()->joinFilters("a", ""), "a");
}

TEST(KwEFileFormats, RemovingAndReplacingExtensions)
{
  struct Case {
    const char *fileName;
    const char *format;
    const char *expected;
  };
  // The extension goes when the name ends in exactly that of the given format. A different case,
  // or a format without a save extension, leaves the name untouched.
  const Case removeCases[] = {
      {"floor.map", "Map", "floor"},
      {"floor.MAP", "Map", "floor.MAP"},
      {"floor.map", "Scan", "floor.map"},
      {"/x/floor.jpg", "JPEG", "/x/floor"},
  };
  for (const Case &c : removeCases)
    EXPECT_EQ(ff()->removeExtension(c.fileName, c.format), c.expected) << c.fileName << " " << c.format;

  struct ReplaceCase {
    const char *fileName;
    const char *filter;
    const char *expected;
  };
  // The third argument, "Map", names the format whose extension is taken off before the filter's
  // is put on. "floor.png" already ends in the wanted extension and does not gain a second one.
  // The text filter is not in the table, so "floor.map" loses its extension and gets none back.
  const ReplaceCase replaceCases[] = {
      {"floor.map", "PNG Image (*.png)", "floor.png"},
      {"floor.png", "PNG Image (*.png)", "floor.png"},
      {"floor", "Map (*.map)", "floor.map"},
      {"floor.map", "Text (*.txt)", "floor"},
  };
  for (const ReplaceCase &c : replaceCases)
    EXPECT_EQ(ff()->replaceExtension(c.fileName, c.filter, "Map"), c.expected) << c.fileName << " " << c.filter;
}

// What File > Open offers and recognises: maps and scan logs, then every
// file; a scan log opens without having a save filter of its own.
TEST(KwEFileFormats, FormatsThatOpen)
{
  EXPECT_EQ(ff()->getOpenFormats(), (QStringList{"Map", "Scan"}));
  EXPECT_EQ(ff()->getOpenFilter("Map"), "Map (*.map)");
  EXPECT_EQ(ff()->getOpenFilter("Scan"), "Scan Log (*.2d)");
  EXPECT_TRUE(ff()->getOpenFilter("World").isNull());
  EXPECT_EQ(ff()->getOpenFilters(), "Map (*.map);;Scan Log (*.2d);;All Files (*)");
  // The save side stays as it was.
  EXPECT_TRUE(ff()->getFilter("Scan").isNull());
  EXPECT_TRUE(ff()->getExtension("Scan").isNull());
  // Scan has no save extension to take off, so the name keeps its ending although such files can
  // be opened.
  EXPECT_EQ(ff()->removeExtension("hall.2d", "Scan"), "hall.2d");

  struct Case {
    const char *fileName;
    const char *format;
  };
  // The end of the name decides: "/a.map/hall.2d" is a scan log despite its directory, and
  // "floor.map.bak" is nothing known. World and JPEG files can be saved but are not recognised for
  // opening. An empty format here stands for no match, since QString treats null and empty as
  // equal.
  const Case cases[] = {
      {"/maps/floor.map", "Map"}, {"hall.2d", "Scan"},     {"/a.map/hall.2d", "Scan"},
      {"floor.MAP", ""},          {"hall.2D", ""},         {"floor.map.bak", ""},
      {"floor.wld", ""},          {"floor.jpg", ""},       {"map", ""},
      {"", ""},                   {".map", "Map"},
  };
  for (const Case &c : cases)
    EXPECT_EQ(ff()->getOpenFormatOf(c.fileName), QString(c.format)) << c.fileName;
}

} // namespace
