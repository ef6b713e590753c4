/*
 * Builds the page setup session from the settings and a document header, and carries out "Apply"
 * either into a document or into the New Files settings. openPageSetup copies every setup from the
 * settings into the session and picks the type to open on. applyToDocument reads the header's body
 * before and after writing the setup, and cardsChanged compares the two.
 */
#include "pagesetup/PageSetupSession.h"

#include "pagesetup/NewFiles.h"

namespace kelmora {

PageSetupSession openPageSetup(const currentState_t& settings, const itemRec_t* header, std::int32_t docNumber) {
    PageSetupSession session;
    session.working = settings.pageSets;
    session.docNumber = docNumber;
    // The document number is tested before the header, so a header passed together with document 0
    // is never read.
    if (docNumber == 0)
        session.type = designIllustrations;
    else if (header)
        session.type = readPageSetup(*header, session.working);
    // A document without a header has no page to set up: the menu, and "Apply" changes nothing.
    return session;
}

bool cardsChanged(const HeaderBody& before, const HeaderBody& after) {
    return before.designType != after.designType || before.pageCount1 != after.pageCount1 ||
           before.pageCount2 != after.pageCount2 || before.doubleHeight != after.doubleHeight ||
           before.doubleWidth != after.doubleWidth;
}

bool applyToDocument(ItemList& document, const PageSetupSession& session, const GridDensities& densities,
                     const WindowRefresh& refresh) {
    itemRec_t* header = document.header();
    // This check guards the index working[type - 1] below, which type 0 would put outside the
    // array.
    if (!header || !isDesignType(session.type))
        return false;
    // Taken by value, because applyPageSetup rewrites the header's body in place and the
    // comparison needs the old values.
    const HeaderBody before = header->header;
    applyPageSetup(document, session.working[session.type - 1], session.type, false, densities, refresh);
    return cardsChanged(before, header->header);
}

void applyToNewFiles(currentState_t& settings, const PageSetupSession& session) {
    applyNewFiles(settings, session.working, session.type);
}

} // namespace kelmora
