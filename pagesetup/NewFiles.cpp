/*
 * Builds the header of a new document and records the New Files choices. createNewDocument zeroes
 * the header body from zoom onward and fills units, scale, snapping and page from the application
 * defaults. It then applies the New Files setup of the chosen design type when there is one, and
 * finally sets grid spacing, geometry and gridlines and clears the modified flag. applyNewFiles
 * stores the setups and, when the chosen type's paper size reads, switches the default unit and
 * default page. defaultGridDensities hands applyPageSetup the grid spacing of every unit.
 */
#include "pagesetup/NewFiles.h"

#include "pagesetup/CanvasGridlines.h"
#include "pagesetup/Measurement.h"

#include <cstddef>
#include <cstring>

namespace kelmora {

namespace {

// The paper size a new header holds before a design type is applied.
PointF initialPaper(std::int32_t unit) {
    // Millimetres start at 210 by 297, inches at 8.5 by 11, and any other unit at 200 by 200.
    switch (unit) {
    case unitMillimeters:
        return {210.0, 297.0};
    case unitInches:
        return {8.5, 11.0};
    default:
        return {200.0, 200.0};
    }
}

void setGridDensity(HeaderBody& h, const defaults_t& defaults) {
    const defaultsRec_t& unitDefaults = defaultsOfUnit(defaults, h.units);
    h.gridSpacingX = unitDefaults.gridX;
    h.gridSpacingY = unitDefaults.gridY;
}

} // namespace

GridDensities defaultGridDensities(const defaults_t& defaults) {
    GridDensities densities;
    for (std::int32_t unit = unitPixels; unit <= unitInches; ++unit) {
        const defaultsRec_t& rec = defaultsOfUnit(defaults, unit);
        // The array is indexed by unit minus one, with one slot for each unit from pixels to
        // inches.
        densities[unit - 1] = {rec.gridX, rec.gridY};
    }
    return densities;
}

itemRec_t* createNewDocument(ItemList& document, const currentState_t& settings, std::int32_t docNumber) {
    const defaults_t& defaults = settings.defaults;
    itemRec_t* header = createItem(document, ikDocument);
    document.setSubState(*header, subDocument);
    HeaderBody& h = header->header;
    // The header's own fields start from zero rather than from the item defaults that share their bytes.
    std::memset(header->bytes() + offsetof(HeaderBody, zoom), 0, kBodySize - offsetof(HeaderBody, zoom));
    h.docNumber = docNumber;
    h.zoom = 1.0;
    // Defaults that hold no measuring unit fall back to inches.
    h.units = isMeasuringUnit(defaults.units) ? defaults.units : unitInches;
    const PointF scale = unitScale(h.units, document.screen());
    h.unitScaleX = scale.x;
    h.unitScaleY = scale.y;
    h.angleUnits = defaults.angles;
    h.showGridlinesH = defaults.showGridlinesH;
    h.showAnchorsH = defaults.showAnchorsH;
    h.snapH = defaults.snapH;
    h.showGridlinesV = defaults.showGridlinesV;
    h.showAnchorsV = defaults.showAnchorsV;
    h.snapV = defaults.snapV;
    const defaultsRec_t& page = defaultsOfUnit(defaults, h.units);
    h.pageLeft = page.pageLeft;
    h.pageTop = page.pageTop;
    h.pageWidth = page.pageWidth;
    h.pageHeight = page.pageHeight;
    setGridDensity(h, defaults);
    const PointF paper = initialPaper(h.units);
    h.pageValue[0] = paper.x;
    h.pageValue[1] = paper.y;
    h.designType = 0; // the card size through the folds stay zero until a design type is applied
    // Only directions 0 to 3 are copied; any other value leaves the field as it was.
    if (settings.lgtdir >= 0 && settings.lgtdir <= 3)
        h.lightDirection = std::uint8_t(settings.lgtdir);
    h.keepNumbers = settings.keepNumbers;
    h.fileVersion = kFileVersion;

    if (isDesignType(settings.pspage))
        applyPageSetup(document, settings.pageSets[settings.pspage - 1], settings.pspage, true,
                       defaultGridDensities(defaults));
    // This runs again after the setup is applied, so the spacing follows the defaults of the unit
    // the header holds at this point.
    setGridDensity(h, defaults);
    updateHeaderGeometry(*header);
    createGridlines(document);
    // Cleared last, after every step above, so the document starts unmodified.
    h.modified = 0;
    return header;
}

void applyNewFiles(currentState_t& settings, const pagesetArr_t& setups, DesignType designType) {
    settings.pageSets = setups;
    if (!isDesignType(designType))
        return;
    settings.pspage = designType;
    // Design types count from 1, hence the index minus one.
    const pageset_t& setup = setups[designType - 1];
    const std::int32_t unit = setup.MeasuringUnit;
    if (!isMeasuringUnit(unit))
        return;
    const miry_t& record = setup.unitRecord(unit);
    const Measurement width = parseMeasurement(record.paperWidth, unit);
    const Measurement height = parseMeasurement(record.paperHeight, unit);
    // When the paper size does not read, the setups and design type stay stored, but the
    // application's unit and default page are left as they were.
    if (!width.ok || !height.ok)
        return;
    defaults_t& defaults = settings.defaults;
    defaults.units = unit;
    const PointF scale = unitScale(unit, ScreenResolution{double(settings.dpiX), double(settings.dpiY)});
    defaults.unitScaleX = scale.x;
    defaults.unitScaleY = scale.y;
    defaultsRec_t& page = defaultsOfUnit(defaults, unit);
    page.pageWidth = width.value;
    page.pageHeight = height.value;
    page.pageText.width = record.paperWidth;
    page.pageText.height = record.paperHeight;
}

} // namespace kelmora
