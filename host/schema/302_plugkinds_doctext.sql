-- The text a document registered under the kind carries next to its number
-- (documents.doc_txttype); null for a register that registers no documents.
-- A plug id with no such text registers its documents as "Документ".
alter table hq_plugkinds add column if not exists pk_doctext vc200;
