#pragma once
// The numbers of the string table's texts of the installed program's own files: the help of kelmora
// and klmr with the descriptions of their commands and options, their manual pages, the menu's desktop
// entry and the software centre's metainfo (block 3200-3299). They live beside the table's own list
// so that adding one rebuilds only the table and what shows these texts.

#include "resources/StringTable.h"

#include <string>

namespace kelmora::installstr {

// klmr.
constexpr Str KlmrNameLine{3200};
constexpr Str KlmrDescription{3201};
constexpr Str KlmrCommandsHeading{3202};
constexpr Str KlmrOptionsHeading{3203};
constexpr Str KlmrHelpHint{3204};
constexpr Str KlmrExitStatus{3205};
constexpr Str KlmrUnknownCommand{3206};
// Both programs' copyright and licence, for --version, the manual pages and the About page.
constexpr Str ProgramCopyright{3207};
constexpr Str ProgramLicence{3208};
constexpr Str KlmrInfoSummary{3210};
constexpr Str KlmrRenderSummary{3211};
constexpr Str KlmrExportSummary{3212};
constexpr Str KlmrPrintSummary{3213};
constexpr Str KlmrHelpSummary{3214};
constexpr Str KlmrTemplatesSummary{3215};
constexpr Str KlmrNewSummary{3216};
constexpr Str KlmrAddSummary{3217};
constexpr Str OptionJson{3220};
constexpr Str OptionForce{3221};
constexpr Str OptionZoom{3222};
constexpr Str OptionTile{3223};
constexpr Str OptionSmooth{3224};
constexpr Str OptionAreas{3225};
constexpr Str OptionPdf{3226};
constexpr Str OptionDpi{3227};
constexpr Str OptionCopies{3228};
constexpr Str OptionHelp{3229};
constexpr Str OptionVersion{3230};
constexpr Str OptionCard{3231};
constexpr Str OptionExportDpi{3232};
constexpr Str OptionReport{3233};
constexpr Str OptionTemplate{3234};
constexpr Str OptionDesignType{3235};
constexpr Str OptionUnits{3236};
constexpr Str OptionItemX{3237};
constexpr Str OptionItemY{3238};
constexpr Str OptionItemWidth{3239};
constexpr Str OptionItemHeight{3245};
constexpr Str OptionItemText{3246};
constexpr Str OptionItemFont{3247};
constexpr Str OptionItemSize{3248};
constexpr Str OptionItemColour{3249};
constexpr Str OptionItemWeight{3250};
constexpr Str OptionItemFill{3251};
constexpr Str OptionItemPicture{3252};
constexpr Str OptionItemRound{3253};
constexpr Str OptionPrintOffset{3280};
constexpr Str OptionTestSheet{3281};
constexpr Str KlmrCollageSummary{3282};
constexpr Str OptionPage{3283};
constexpr Str OptionSpacing{3284};
constexpr Str OptionMargin{3285};
constexpr Str OptionSeed{3286};
constexpr Str OptionCollageUnits{3287};
constexpr Str OptionCorners{3288};
constexpr Str OptionItemType{3254};
constexpr Str OptionItemData{3255};
constexpr Str OptionItemAt{3256};
constexpr Str KlmrBarcodeTypesHeading{3257};
constexpr Str OptionItemAngle{3258};
// klmr merge.
constexpr Str KlmrMergeSummary{3290};
constexpr Str OptionStartCard{3291};
constexpr Str OptionRows{3292};
constexpr Str OptionNoNames{3293};
constexpr Str OptionMergeDpi{3294};

// kelmora.
constexpr Str KelmoraNameLine{3240};
constexpr Str KelmoraOptionOpen{3241};
constexpr Str KelmoraOptionScreenshot{3242};
constexpr Str KelmoraArgumentFile{3243};
constexpr Str KelmoraFilesSection{3244};

// The desktop entry of the applications menu and the metainfo of software centres.
constexpr Str MenuGenericName{3260};
constexpr Str MenuKeywords{3261};
constexpr Str MetainfoSummary{3262};
constexpr Str MetainfoDescription1{3263};
constexpr Str MetainfoDescription2{3264};
constexpr Str MetainfoScreenshotMain{3265};
constexpr Str MetainfoScreenshotLabels{3266};
constexpr Str MetainfoScreenshotPreview{3267};
constexpr Str MetainfoRelease010{3268};

} // namespace kelmora::installstr

namespace kelmora {

// What `PROGRAM --version` prints, as GNU programs do: the name and version on the first line (for
// scripts that read it), then the copyright and the licence.
std::string versionText(std::string_view program, std::string_view version);

} // namespace kelmora
