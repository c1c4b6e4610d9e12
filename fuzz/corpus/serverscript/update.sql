INSERT INTO FL_Issue (LotIssue, Result, Result2) VALUES ('2026135', '01 02 03 04 05', '01 02')
UPDATE FL_Issue SET Sale = 1 WHERE LotIssue = '2026135'
DELETE FROM FL_Issue WHERE LotIssue = '2026135'
REPLACE INTO FL_MediaCommend (LotIssue, MediaName) VALUES ('2026135', 'x')
